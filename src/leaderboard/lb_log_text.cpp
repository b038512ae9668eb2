/*
 * Copies text piece by piece, each piece being one whole UTF-8 character or its escape, until the
 * next would pass the byte limit. CharacterLength decides what counts as a character, and Hex
 * writes the bytes that must not appear raw. Backslashes are doubled, so an escape in the result
 * cannot be mistaken for the same characters in the input.
 */
#include "leaderboard/lb_log_text.h"

namespace sw {
namespace {

// The length of the well-formed UTF-8 character at `text[at]`, or 0 when there is none.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // Must come before the reads below: a three-byte lead with only one byte after it would
  // otherwise be read past the end.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

void Hex(std::string& out, unsigned char u) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  // High half first: 0x1b gives digits 1 and b.
  out += kDigits[u >> 4];
  out += kDigits[u & 15];
}

}  // namespace

std::string LoggedText(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = CharacterLength(text, at);
    std::string piece;
    const auto u = static_cast<unsigned char>(text[at]);
    // Only the offending byte is escaped and skipped, so a valid character right after it is still
    // recognised.
    if (length == 0) {
      Hex(piece, u);
    } else if (length == 1) {
      switch (text[at]) {
        case '\\':
          piece = "\\\\";
          break;
        case '\n':
          piece = "\\n";
          break;
        case '\r':
          piece = "\\r";
          break;
        case '\t':
          piece = "\\t";
          break;
        default:
          if (u < 0x20 || u == 0x7f)
            Hex(piece, u);
          else
            piece = text[at];
      }
    } else if (u == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
      // U+0080 to U+009F: the C1 controls, which some terminals obey.
      Hex(piece, u);
      Hex(piece, static_cast<unsigned char>(text[at + 1]));
    } else {
      piece = text.substr(at, length);
    }
    // The limit counts escaped output, while the number reported counts input bytes left: 400
    // plain letters give 300 letters and "100 bytes cut". The notice itself comes on top of the
    // limit.
    if (out.size() + piece.size() > kLoggedTextBytes) {
      out += " ... (" + std::to_string(text.size() - at) + " bytes cut)";
      return out;
    }
    out += piece;
    at += length == 0 ? 1 : length;
  }
  return out;
}

}  // namespace sw

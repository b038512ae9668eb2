/*
 * Turns the text of form fields into values, or into a reason for refusing them, and keeps no
 * state between calls. IsValidUtf8 and CheckName walk the text with NextCodePoint. Scores and
 * board numbers are screened character by character before they are parsed, so spellings that
 * from_chars would accept beyond plain decimals do not get through.
 */
#include "board/board_fields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "board/board_limits.h"

namespace sw::board {
namespace {

// Decodes one code point at `at`; false on a malformed sequence.
bool NextCodePoint(std::string_view text, std::size_t& at, std::uint32_t& cp) {
  // The caller keeps `at` inside the text; it moves past the sequence on success and stays put on
  // failure. For bytes C3 A9 the lead leaves 3, (3 << 6) | 0x29 is 0xE9, and `at` moves by 2.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t extra = 0;
  std::uint32_t min = 0;
  if (lead < 0x80) {
    cp = lead;
    ++at;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (at + extra >= text.size()) return false;
  for (std::size_t i = 1; i <= extra; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  // The minimum for each length refuses overlong forms: C0 80 decodes to 0, below 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  at += extra + 1;
  return true;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  std::uint32_t cp = 0;
  for (std::size_t at = 0; at < text.size();)
    if (!NextCodePoint(text, at, cp)) return false;
  return true;
}

Checked<std::string> CheckName(std::string_view text, std::string_view field) {
  const std::string name(field);
  if (text.empty()) return {std::nullopt, name + " is empty"};
  std::size_t count = 0;
  std::uint32_t cp = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    if (!NextCodePoint(text, at, cp)) return {std::nullopt, name + " is not valid UTF-8"};
    // C0 controls, DEL and the C1 controls.
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
      return {std::nullopt, name + " holds a control character"};
  }
  // Code points are counted, not bytes, so 32 two-byte letters (64 bytes) fit a limit of 32.
  if (count > kMaxNameCharacters)
    return {std::nullopt,
            name + " is longer than " + std::to_string(kMaxNameCharacters) + " characters"};
  return {std::string(text), {}};
}

Checked<long long> CheckScore(std::string_view text) {
  if (text.empty()) return {std::nullopt, "score is empty"};
  // Digits with an optional fraction: what the client writes, and nothing that reads otherwise
  // elsewhere (no sign, exponent, spaces, "inf" or "nan").
  std::size_t digits = 0, dot = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.' && dot == 0)
      ++dot;
    else if (c == '-' && digits == 0 && dot == 0)
      return {std::nullopt, "score is negative"};
    else
      return {std::nullopt, "score is not a number"};
  }
  // The loop lets through digits with at most one dot; this refuses ".", ".5" and "5.".
  if (digits == 0 || text.front() == '.' || text.back() == '.')
    return {std::nullopt, "score is not a number"};
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Compared before the fraction is dropped: with a limit of 10^9, 1000000000.5 is refused, not
  // floored to the limit.
  if (ec == std::errc::result_out_of_range || (ec == std::errc() && value > kMaxPoints))
    return {std::nullopt, "score is above " + std::to_string(kMaxPoints)};
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return {std::nullopt, "score is not a number"};
  return {static_cast<long long>(std::floor(value)), {}};
}

Checked<int> CheckBoardId(std::string_view text) {
  if (text.empty()) return {std::nullopt, "board_id is empty"};
  // A minus sign passes only in front and with something after it, so "-7" is board -7 and "-"
  // alone is refused.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c == '-' && i == 0 && text.size() > 1)))
      return {std::nullopt, "board_id is not a whole number"};
  }
  int value = 0;
  // After the screening only the size can still be wrong, as with "2147483648".
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    return {std::nullopt, "board_id is out of range"};
  return {value, {}};
}

}  // namespace sw::board

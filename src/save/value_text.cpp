/*
 * Converts stored values to text and back, and checks names and text before they go into XML.
 * ValueToText refuses values that could not be read back, while the parsers return nullopt for
 * input that doesn't fit the requested kind, so failure travels as an empty optional and not as an
 * exception. ParseValueText picks the parser by type. The name and encoding checks all walk their
 * input through DecodeUtf8, which keeps them agreed on what counts as a valid code point. Nothing
 * here holds state.
 */
#include "save/value_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/core/float_chars.h"

namespace Core::Management {
namespace {

// A fixed ASCII set, so the result doesn't depend on the locale.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Returns a view into the caller's characters, valid only as long as they are. Text of white space
// alone becomes empty, which the number and boolean parsers refuse.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Decodes one UTF-8 code point at s[i]; advances i. Rejects overlong forms and surrogates.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& i) {
  // Callers must ensure i < s.size(). The cast matters where char is signed: a byte such as 0xC3
  // would otherwise be negative and pass for ASCII.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  char32_t cp = 0;
  // The lead byte gives the length and the top bits, and each later byte adds six. For C3 A9, 0xC3
  // & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    // A continuation byte, or 0xF8 and above, can't start a sequence.
    return std::nullopt;
  }
  if (i + static_cast<std::size_t>(len) > s.size()) return std::nullopt;
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest code point allowed for each length, indexed by `len`. C0 80 decodes to 0 in two
  // bytes, below 0x80, and is refused as overlong.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += static_cast<std::size_t>(len);
  return cp;
}

// The colon is left out of the ranges, so a prefixed name such as "a:b" fails.
bool IsNameStart(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) ||
         (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace

std::optional<std::string> ValueToText(const SaveValue& value) {
  struct Visitor {
    std::optional<std::string> operator()(bool b) const {
      return std::string(b ? "True" : "False");
    }
    std::optional<std::string> operator()(std::int32_t i) const { return std::to_string(i); }
    std::optional<std::string> operator()(float f) const {
      // ParseFloatText accepts no spelling of infinity or NaN, so such a value must not be
      // written.
      if (!std::isfinite(f)) return std::nullopt;
      char buf[32];
      // Shortest text that reads back to the same float.
      auto [end, ec] = sw::FloatToChars(buf, buf + sizeof buf, f);
      if (ec != std::errc()) return std::nullopt;
      return std::string(buf, end);
    }
    std::optional<std::string> operator()(const std::string& s) const {
      if (!IsValidUtf8(s)) return std::nullopt;
      return s;
    }
  };
  return std::visit(Visitor{}, value);
}

std::optional<bool> ParseBoolText(std::string_view text) {
  text = Trim(text);
  // Only `text` is lowered, so `word` must be given in lower case. " TRUE " matches "true", while
  // "1" matches neither word.
  auto equals = [&](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (equals("true")) return true;
  if (equals("false")) return false;
  return std::nullopt;
}

std::optional<std::int32_t> ParseIntText(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Catches a sign on its own. Just one sign is removed, so "+-5" fails the digit check below.
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
  }
  std::int64_t v = 0;
  for (char c : text) {
    v = v * 10 + (c - '0');
    // Testing after each digit keeps `v` far from 64-bit overflow however long the text is. The
    // bound is 2147483648, one above INT32_MAX, so that "-2147483648" gets through; the same
    // digits without a minus are refused by the final range check.
    if (v > std::int64_t{1} << 31) return std::nullopt;
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<float> ParseFloatText(std::string_view text) {
  text = Trim(text);
  std::string_view body = text;
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // Check the grammar here: from_chars alone would also take "inf", "nan" and hex forms.
  std::size_t i = 0;
  // Counts digits on both sides of the point, so "5." and ".5" pass but "." doesn't.
  std::size_t digits = 0;
  while (i < body.size() && IsDigit(body[i])) ++i, ++digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && IsDigit(body[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < body.size() && IsDigit(body[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return std::nullopt;
  }
  // Anything left over, as in "1.5f" or "1 2", makes the whole text invalid.
  if (i != body.size()) return std::nullopt;
  std::string normal(body);
  // Gives the conversion a leading digit: ".5" becomes "0.5". front() is safe because at least one
  // digit was found.
  if (normal.front() == '.') normal.insert(normal.begin(), '0');
  float f = 0;
  auto [end, ec] = sw::FloatFromChars(normal.data(), normal.data() + normal.size(), f);
  // Keeps a number beyond the float range, such as "1e39", from coming back as infinity.
  if (ec != std::errc() || end != normal.data() + normal.size() || !std::isfinite(f)) {
    return std::nullopt;
  }
  // Negating at the end keeps the sign of zero, so "-0" reads back as negative zero.
  return negative ? -f : f;
}

template <>
std::optional<bool> ParseValueText<bool>(std::string_view text) {
  return ParseBoolText(text);
}
template <>
std::optional<std::int32_t> ParseValueText<std::int32_t>(std::string_view text) {
  return ParseIntText(text);
}
template <>
std::optional<float> ParseValueText<float>(std::string_view text) {
  return ParseFloatText(text);
}
// Text is neither trimmed nor refused: surrounding spaces survive, and empty input gives an empty
// string, not nullopt.
template <>
std::optional<std::string> ParseValueText<std::string>(std::string_view text) {
  return std::string(text);
}

bool IsValidElementName(std::string_view name) {
  if (name.empty()) return false;
  std::size_t i = 0;
  bool first = true;
  while (i < name.size()) {
    auto cp = DecodeUtf8(name, i);
    if (!cp) return false;
    // The first character follows the stricter rule: "a1" is valid, "1a" is not.
    if (first ? !IsNameStart(*cp) : !IsNameChar(*cp)) return false;
    first = false;
  }
  return true;
}

// Ends because each successful decode advances `i` by at least one byte. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (!DecodeUtf8(text, i)) return false;
  }
  return true;
}

// Stricter than IsValidUtf8: U+0001 is well-formed UTF-8 but fails here.
bool IsValidXmlText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto cp = DecodeUtf8(text, i);
    if (!cp) return false;
    char32_t c = *cp;
    // XML 1.0 allows tab, line feed and carriage return among the controls, and nothing of
    // U+FFFE/U+FFFF.
    bool ok = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
              (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    if (!ok) return false;
  }
  return true;
}

}  // namespace Core::Management

/*
 * Splits a form body at each "&" and each pair at its first "=", then decodes both halves into the
 * map that Find looks up. The first broken escape, empty name or repeated name ends the parse with
 * a reason, so a caller gets the whole form or none of it.
 */
#include "board/form_fields.h"

namespace sw::board {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns "a%2Bb+c" into "a+b c". A "%" needs two hex digits after it; the decoded bytes are not
// checked to be UTF-8.
std::optional<std::string> Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::optional<FormFields> FormFields::Parse(std::string_view body, std::string* error) {
  FormFields form;
  const auto fail = [&](std::string why) -> std::optional<FormFields> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::size_t at = 0;
  while (at <= body.size() && !body.empty()) {
    std::size_t end = body.find('&', at);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(at, end - at);
    at = end + 1;
    if (pair.empty()) continue;  // "a=1&&b=2" and a trailing "&" say nothing
    // A pair without "=" is a name with an empty value; "a=b=c" gives a the value "b=c".
    const std::size_t eq = pair.find('=');
    auto name = Decode(pair.substr(0, eq));
    auto value = Decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
    if (!name || !value) return fail("the form has a broken percent escape");
    if (name->empty()) return fail("the form has a field without a name");
    // Names are compared after decoding, so "a=1&%61=2" counts as a repeat.
    if (!form.fields_.emplace(std::move(*name), std::move(*value)).second)
      return fail("the form names a field more than once");
  }
  return form;
}

const std::string* FormFields::Find(const std::string& name) const {
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : &it->second;
}

}  // namespace sw::board

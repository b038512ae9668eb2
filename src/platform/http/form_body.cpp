/*
 * Collects form fields and joins them with "=" and "&". The separators are added after encoding,
 * so an "&" inside a value has become %26 and cannot split the field.
 */
#include "platform/http/form_body.h"

namespace sw {

FormBody& FormBody::Add(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
  return *this;
}

FormBody& FormBody::Add(std::string name, long long value) {
  return Add(std::move(name), std::to_string(value));
}

std::string FormBody::EncodeComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '*' || c == '-' || c == '.' || c == '_';
    if (plain) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // The high four bits give the first digit, the low four the second: byte 0xC3 becomes %C3.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string FormBody::Encode() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    // Even an empty name and value write "=", so a non-empty out means a field came before.
    if (!out.empty()) out += '&';
    out += EncodeComponent(name);
    out += '=';
    out += EncodeComponent(value);
  }
  return out;
}

}  // namespace sw

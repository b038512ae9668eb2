#pragma once
// FormBody: the fields of an application/x-www-form-urlencoded request body, in the order they
// were added. Names and values are UTF-8; everything but letters, digits and "*-._" is
// percent-encoded byte by byte, and a space becomes "+".
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sw {

class FormBody {
 public:
  /// Appends one field; the same name may appear more than once.
  FormBody& Add(std::string name, std::string value);
  /// Appends an integer field, written in decimal.
  FormBody& Add(std::string name, long long value);

  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  /// The encoded body: name=value pairs joined by "&".
  std::string Encode() const;

  /// One name or value as the body writes it.
  static std::string EncodeComponent(std::string_view text);

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace sw

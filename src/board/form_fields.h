#pragma once
// FormFields: a request body read as an application/x-www-form-urlencoded form, strictly: a
// broken percent escape or a field named twice makes the whole form unreadable, so no field
// is ever taken from a body that could be read two ways.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sw::board {

class FormFields {
 public:
  /// The fields of `body`, or none with the reason in `error`.
  static std::optional<FormFields> Parse(std::string_view body, std::string* error);

  /// The decoded value of a field; none when the form has no such field.
  const std::string* Find(const std::string& name) const;
  std::size_t size() const { return fields_.size(); }

 private:
  std::map<std::string, std::string> fields_;
};

}  // namespace sw::board

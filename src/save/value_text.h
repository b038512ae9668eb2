#pragma once
// The text forms of stored values and the rules for reading them back, plus the name and
// encoding checks that keep a store file well-formed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Core::Management {

/// A value the store can hold: boolean, 32-bit integer, 32-bit real or text.
using SaveValue = std::variant<bool, std::int32_t, float, std::string>;

/// "True"/"False", decimal digits, the shortest real text that reads back to the same float,
/// or the text itself. None for a real that is not finite or text that is not UTF-8, since
/// neither would read back.
std::optional<std::string> ValueToText(const SaveValue& value);

/// "true"/"false" in any letter case, surrounding white space ignored.
std::optional<bool> ParseBoolText(std::string_view text);
/// Optional white space, optional sign, decimal digits within the signed 32-bit range.
std::optional<std::int32_t> ParseIntText(std::string_view text);
/// Optional sign, digits with an optional "." fraction and an optional exponent; the value
/// must be a finite 32-bit real.
std::optional<float> ParseFloatText(std::string_view text);

/// Converts stored text to the requested kind; none when it does not read as that kind.
template <typename T>
std::optional<T> ParseValueText(std::string_view text);

/// True for a name that can be an XML element without a namespace prefix.
bool IsValidElementName(std::string_view name);
/// True for well-formed UTF-8 without code points XML 1.0 forbids in text.
bool IsValidXmlText(std::string_view text);
/// True for well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace Core::Management

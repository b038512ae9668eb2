#pragma once
// The checks of each field a board takes: user names, scores and board numbers. Each gives the
// value or a reason fit for an error reply (never the offending text itself).
#include <optional>
#include <string>
#include <string_view>

namespace sw::board {

/// A value, or why the text was refused.
template <class T>
struct Checked {
  std::optional<T> value;
  std::string reason;
  explicit operator bool() const { return value.has_value(); }
};

/// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

/// A user name: 1 to 32 characters of valid UTF-8 with no control characters. `field` names
/// the form field in the reason.
Checked<std::string> CheckName(std::string_view text, std::string_view field);

/// A score: a decimal number from 0 to 10^9, a fraction dropped ("11110", "12.5" gives 12).
Checked<long long> CheckScore(std::string_view text);

/// A board number: a whole decimal number that fits 32 bits.
Checked<int> CheckBoardId(std::string_view text);

}  // namespace sw::board

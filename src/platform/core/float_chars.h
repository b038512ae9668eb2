#pragma once
// std::to_chars and std::from_chars for a float, also where the C++ library has them only for
// integers (the browser build's): the same shortest text that reads back to the same float,
// and the same grammar read back, in the C locale.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace sw {

inline std::to_chars_result FloatToChars(char* first, char* last, float f) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, f);
#else
  // The fewest significant digits that read back to the same float (nine always do).
  char buf[48];
  int n = 0;
  for (int digits = 1; digits <= 9; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (n > 0 && std::strtof(buf, nullptr) == f) break;
  }
  if (n <= 0) return {last, std::errc::invalid_argument};
  if (n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, std::errc()};
#endif
}

inline std::from_chars_result FloatFromChars(const char* first, const char* last, float& out) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, out);
#else
  // strtof also takes what from_chars refuses: leading space, a plus sign, hexadecimal.
  const std::string text(first, last);
  if (text.empty() || text.front() == '+' || std::strchr(" \t\n\v\f\r", text.front()) ||
      text.find_first_of("xX") != std::string::npos)
    return {first, std::errc::invalid_argument};
  char* end = nullptr;
  const float f = std::strtof(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  out = f;
  return {first + (end - text.c_str()), std::errc()};
#endif
}

}  // namespace sw

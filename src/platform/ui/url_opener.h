#pragma once
// Opens web addresses in the system's browser. Only http and https addresses are passed on:
// anything else (files, scripts, other programs' schemes) is refused with a warning.
#include <functional>
#include <string>
#include <string_view>

namespace sw::ui {

class UrlOpener {
 public:
  /// Whether `url` is an http or https address with a host and nothing unprintable in it.
  static bool IsAllowed(std::string_view url);
  /// Opens an allowed address; false (with a warning) when refused or the system failed.
  static bool Open(std::string_view url);
  /// The system's browser call, returning 0 on success: the SDL backend's, or a test's. Null
  /// for none, when every address fails to open.
  static void SetHook(std::function<int(const std::string&)> hook);
};

}  // namespace sw::ui

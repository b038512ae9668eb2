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
  /// Replaces the system call (tests). It returns 0 on success like SDL_OpenURL. Null restores.
  static void SetHook(std::function<int(const std::string&)> hook);

 private:
  static int SystemOpen(const std::string& url);
};

}  // namespace sw::ui

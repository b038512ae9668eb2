#pragma once
// The system's text input (IME, accents, on-screen keyboards) switched on while a text field
// is being edited. The typed text arrives through Devices::textInput().
#include <functional>

namespace sw::ui {

class TextInput {
 public:
  /// Asks the system for text input (SDL_StartTextInput by default).
  static void Start();
  static void Stop();
  static bool active() { return active_; }
  /// Replaces the system call (tests; a headless run). Null restores the default.
  static void SetHook(std::function<void(bool on)> hook);

 private:
  static inline bool active_ = false;
};

}  // namespace sw::ui

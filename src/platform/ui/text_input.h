#pragma once
// The system's text input (IME, accents, on-screen keyboards) switched on while a text field
// is being edited. The typed text arrives through Devices::textInput(). The platform backend
// hands in the system's switch at start-up; without one (headless, tests) only the state is kept.
#include <functional>

namespace sw::ui {

class TextInput {
 public:
  /// Asks the system for text input.
  static void Start();
  static void Stop();
  static bool active() { return active_; }
  /// The system's switch (the SDL backend's, or a test's); null for none.
  static void SetHook(std::function<void(bool on)> hook);

 private:
  static inline bool active_ = false;
};

}  // namespace sw::ui

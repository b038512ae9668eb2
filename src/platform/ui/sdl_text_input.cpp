#include <SDL.h>

#include <utility>

#include "platform/ui/text_input.h"

namespace sw::ui {
namespace {

void SystemTextInput(bool on) {
  // Without a video subsystem (headless) there is no text input to switch.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

std::function<void(bool)>& Hook() {
  static std::function<void(bool)> hook = SystemTextInput;
  return hook;
}

}  // namespace

void TextInput::SetHook(std::function<void(bool)> hook) {
  Hook() = hook ? std::move(hook) : std::function<void(bool)>(SystemTextInput);
}

void TextInput::Start() {
  active_ = true;
  Hook()(true);
}

void TextInput::Stop() {
  if (!active_) return;
  active_ = false;
  Hook()(false);
}

}  // namespace sw::ui

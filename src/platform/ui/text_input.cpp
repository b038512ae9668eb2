/*
 * Remembers whether text input is on and passes each switch to a hook, if one is set.
 */
#include "platform/ui/text_input.h"

#include <utility>

namespace sw::ui {
namespace {

std::function<void(bool)>& Hook() {
  static std::function<void(bool)> hook;
  return hook;
}

}  // namespace

void TextInput::SetHook(std::function<void(bool)> hook) {
  Hook() = std::move(hook);
}

void TextInput::Start() {
  active_ = true;
  if (Hook()) Hook()(true);
}

void TextInput::Stop() {
  // A Stop without a Start before it does not reach the hook.
  if (!active_) return;
  active_ = false;
  if (Hook()) Hook()(false);
}

}  // namespace sw::ui

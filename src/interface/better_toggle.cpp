/*
 * Extends Toggle's selection with a sound that is fetched once in Awake and played only while the
 * gamepad is the active device.
 */
#include "interface/better_toggle.h"

#include "input/input_manager.h"
#include "interface/ui_sound.h"
#include "platform/audio/sound_bank.h"

namespace Core {

void BetterToggle::Awake() {
  Toggle::Awake();
  _btnSfx = sw::SoundBank::Get("ButtonSelectSfx");
  _source = FindSfxSource(*this);
}

void BetterToggle::OnSelect(sw::ui::BaseEventData& e) {
  Toggle::OnSelect(e);
  if (sw::InputManager::IsGamepad()) PlayOnSource(_source.get(), _btnSfx);
}

}  // namespace Core

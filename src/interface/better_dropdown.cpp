/*
 * Looks up the select clip and its source once in Awake, then plays the clip after Dropdown's own
 * selection handling if a gamepad is active.
 */
#include "interface/better_dropdown.h"

#include "input/input_manager.h"
#include "interface/ui_sound.h"
#include "platform/audio/sound_bank.h"

namespace Core {

void BetterDropdown::Awake() {
  Dropdown::Awake();
  _btnSfx = sw::SoundBank::Get("ButtonSelectSfx");
  _source = FindSfxSource(*this);
}

void BetterDropdown::OnSelect(sw::ui::BaseEventData& e) {
  Dropdown::OnSelect(e);
  if (sw::InputManager::IsGamepad()) PlayOnSource(_source.get(), _btnSfx);
}

}  // namespace Core

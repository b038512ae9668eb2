/*
 * Adds sounds to Button: Awake looks up both clips and the source once, and each handler lets
 * Button react before it plays its clip.
 */
#include "interface/better_button.h"

#include "input/input_manager.h"
#include "interface/ui_sound.h"
#include "platform/audio/sound_bank.h"

namespace Core {

void BetterButton::Awake() {
  Button::Awake();
  _btnSelectSfx = sw::SoundBank::Get("ButtonSelectSfx");
  _btnClickSfx = sw::SoundBank::Get("ButtonClickSfx");
  _source = FindSfxSource(*this);
}

void BetterButton::Play(const sw::AudioClip* clip) {
  PlayOnSource(_source.get(), clip);
}

void BetterButton::OnSelect(sw::ui::BaseEventData& e) {
  Button::OnSelect(e);
  // Selection is silent unless the gamepad is the active device; clicks and submits have no such
  // condition.
  if (sw::InputManager::IsGamepad()) Play(_btnSelectSfx);
}

void BetterButton::OnPointerClick(sw::ui::PointerEventData& e) {
  Button::OnPointerClick(e);
  Play(_btnClickSfx);
}

void BetterButton::OnSubmit(sw::ui::BaseEventData& e) {
  Button::OnSubmit(e);
  Play(_btnClickSfx);
}

}  // namespace Core

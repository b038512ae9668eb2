/*
 * Gives Slider a select sound: Awake fetches the clip and source, and OnSelect plays it after the
 * base handling, with a gamepad only.
 */
#include "interface/better_slider.h"

#include "input/input_manager.h"
#include "interface/ui_sound.h"
#include "platform/audio/sound_bank.h"

namespace Core {

void BetterSlider::Awake() {
  Slider::Awake();
  _btnSfx = sw::SoundBank::Get("ButtonSelectSfx");
  _source = FindSfxSource(*this);
}

void BetterSlider::OnSelect(sw::ui::BaseEventData& e) {
  Slider::OnSelect(e);
  if (sw::InputManager::IsGamepad()) PlayOnSource(_source.get(), _btnSfx);
}

}  // namespace Core

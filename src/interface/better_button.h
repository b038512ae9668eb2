#pragma once
// BetterButton: a button with interface sounds: the select sound when the gamepad moves the
// focus onto it, the click sound on every click and submit.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"

namespace Core {

class BetterButton : public sw::ComponentT<BetterButton, sw::ui::Button> {
 public:
  void Awake() override;
  void OnSelect(sw::ui::BaseEventData& e) override;
  /// Every click plays the click sound, whatever the mouse button and even when not
  /// interactable; the click actions still follow the button's own rules.
  void OnPointerClick(sw::ui::PointerEventData& e) override;
  void OnSubmit(sw::ui::BaseEventData& e) override;

  /// Plays a clip on the shared "SFX" source.
  void Play(const sw::AudioClip* clip);

  const sw::AudioClip* _btnSelectSfx = nullptr;
  const sw::AudioClip* _btnClickSfx = nullptr;
  sw::Ref<sw::AudioSource> _source;
};

}  // namespace Core

#pragma once
// BetterToggle: a toggle that plays the select sound when the gamepad moves the focus onto it.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/toggle.h"

namespace Core {

class BetterToggle : public sw::ComponentT<BetterToggle, sw::ui::Toggle> {
 public:
  void Awake() override;
  void OnSelect(sw::ui::BaseEventData& e) override;

  const sw::AudioClip* _btnSfx = nullptr;
  sw::Ref<sw::AudioSource> _source;
};

}  // namespace Core

#pragma once
// BetterDropdown: a drop-down that plays the select sound when the gamepad moves the focus onto it.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/dropdown.h"

namespace Core {

class BetterDropdown : public sw::ComponentT<BetterDropdown, sw::ui::Dropdown> {
 public:
  void Awake() override;
  void OnSelect(sw::ui::BaseEventData& e) override;

  const sw::AudioClip* _btnSfx = nullptr;
  sw::Ref<sw::AudioSource> _source;
};

}  // namespace Core

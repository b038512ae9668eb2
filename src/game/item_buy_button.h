#pragma once
// ItemBuyButton: the buy button of the shown staff or hat on the start screen. It unlocks the
// item with soul orbs through the mage's stat block and plays the purchase sound when the item
// was bought.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace sw {
class PlayerStats;
}

namespace sw::game {

class ItemBuyButton : public ComponentT<ItemBuyButton> {
 public:
  enum class Kind { Staff, Hat };
  Kind kind = Kind::Staff;
  Ref<PlayerStats> player_stats;
  Ref<AudioSource> audio_source;
  const AudioClip* buy_audio = nullptr;

  /// The button's click action.
  void Buy();
  void Awake() override;
};

}  // namespace sw::game

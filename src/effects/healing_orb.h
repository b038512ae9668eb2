#pragma once
// HealingOrb: dropped by a dead enemy; falls, and near the floor the mage can collect it for
// health (and, with the hoarder power, a charge of the next shot).
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

class PlayerStats;
struct Collision2D;

class HealingOrb : public ComponentT<HealingOrb> {
 public:
  /// Below this height the orb can be collected.
  static constexpr float kCollectY = -0.9f;

  /// Health restored; the mage's healing orb level is added before the first frame.
  int healing_power = 5;
  const AudioClip* healing_audio = nullptr;
  Ref<PlayerStats> player_stats;
  /// Attached to the mage for each orb charge gained (tagged "OrbCharge").
  GameObject* orb_charge_effect = nullptr;

  void Awake() override;
  void Start() override;
  /// Collectable only once down near the floor: checked at each physics step.
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace sw

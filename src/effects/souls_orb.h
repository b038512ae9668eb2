#pragma once
// SoulsOrb: dropped by a dead enemy; near the floor the mage collects it for one soul orb (and,
// with the exorcist power, a soul ray from above).
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

class PlayerStats;
class ProgresisonManager;
struct Collision2D;

class SoulsOrb : public ComponentT<SoulsOrb> {
 public:
  /// Below this height the orb can be collected.
  static constexpr float kCollectY = -0.9f;

  const AudioClip* healing_audio = nullptr;
  const AudioClip* beam_audio = nullptr;
  /// The soul ray template.
  GameObject* soul_beam = nullptr;
  Ref<ProgresisonManager> progression_manager;
  Ref<PlayerStats> player_stats;

  void Awake() override;
  void Start() override;
  /// Collectable only once down near the floor: checked at each physics step.
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace sw

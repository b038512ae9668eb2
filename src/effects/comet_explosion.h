#pragma once
// CometExplosion: the blast of a comet landing; hurts every enemy it touches for 0.3 s.
#include "platform/core/component.h"

namespace sw {

class PlayerStats;
class Collider2D;

class CometExplosion : public ComponentT<CometExplosion> {
 public:
  static constexpr float kLifetime = 0.3f;

  /// Damage to each enemy it touches; the spawner sets it from the time in the air.
  float explosion_damage = 0;
  /// Scale factor on all three axes; the spawner sets it.
  float explosion_size = 1;
  Ref<PlayerStats> player_stats;

  void Start() override;
  void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace sw

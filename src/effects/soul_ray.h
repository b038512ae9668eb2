#pragma once
// SoulRay: the ray a collected soul orb calls down with the exorcist power; for half a second it
// hurts every enemy it touches, more with the mage's soul orb level.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

class PlayerStats;
class Collider2D;

class SoulRay : public ComponentT<SoulRay> {
 public:
  static constexpr float kLifetime = 0.5f;

  /// 10 + 5 x the mage's soul orb level, set before the first frame.
  float soul_ray_damage = 10;
  Ref<PlayerStats> player_stats;

  void Start() override;
  void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace sw

#pragma once
// CometExplosion: the blast of a comet landing; hurts every enemy it touches for 0.3 s.
#include "platform/core/component.h"

namespace sw {

class PlayerStats;
class Collider2D;

class CometExplosion : public ComponentT<CometExplosion> {
 public:
  float explosion_damage = 0;
  float explosion_size = 1;
  Ref<PlayerStats> player_stats;

  void Start() override;
  void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace sw

#pragma once
// CometExplosion: the blast of a comet landing; hurts every enemy it touches for 0.3 s.
#include "model/spawn_links.h"
#include "platform/core/component.h"

namespace sw {

class PlayerStats;
class Collider2D;

class CometExplosion : public ComponentT<CometExplosion, CometBlast> {
 public:
  static constexpr float kLifetime = 0.3f;

  Ref<PlayerStats> player_stats;

  void Start() override;
  void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace sw

#pragma once
// ThunderBolt: falls straight down until it reaches ground, hurts the first enemy it touches once,
// and may open a black hole where it reaches the ground.
#include "model/spawn_links.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

class PlayerStats;
class Collider2D;

class ThunderBolt : public ComponentT<ThunderBolt, ThunderStrike> {
 public:
  bool can_damage = true;
  GameObject* black_hole = nullptr;
  Ref<PlayerStats> player_stats;

  /// The bolt falls at this many units a second until it reaches ground.
  static constexpr float kFallSpeed = 20;
  /// Below every ground of the arena: a bolt that falls this far reached none, and goes.
  static constexpr float kLostY = -12;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  /// Stops touching and showing, and goes after `after` seconds.
  void GoOut(float after);

  bool gone_out_ = false;
};

}  // namespace sw

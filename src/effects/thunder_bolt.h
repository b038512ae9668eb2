#pragma once
// ThunderBolt: falls straight down, hurts the first enemy it touches once, and may open a black
// hole where it reaches the ground.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

class PlayerStats;
class Collider2D;

class ThunderBolt : public ComponentT<ThunderBolt> {
 public:
  bool can_damage = true;
  bool can_pull = false;
  GameObject* black_hole = nullptr;
  /// Damage per hit: the template's base, raised by the spawner and by the thunder cards.
  float thunder_damage = 1;
  Ref<PlayerStats> player_stats;

  /// The bolt falls at this many units a second and stops at the floor's height.
  static constexpr float kFallSpeed = 20;
  static constexpr float kFloorY = -1;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  /// Stops touching and showing, and goes after `after` seconds.
  void GoOut(float after);
};

}  // namespace sw

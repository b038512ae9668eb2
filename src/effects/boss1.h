#pragma once
// Boss1: the bomber boss. Throws a bomb every attack_speed seconds, two below two thirds of its
// health and three below one third.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

class EnemyStats;

class Boss1 : public ComponentT<Boss1> {
 public:
  /// The bomb template (carries a Bomb and a physics body).
  GameObject* bomb = nullptr;
  /// Seconds between throws.
  float attack_speed = 3;
  /// Seconds left until the next throw.
  float attack_cooldown = 0;

  /// Throws one bomb left or right of the boss at a random strength.
  void SpawnBomb();

  void Start() override;
  void FixedUpdate() override;

 private:
  Ref<EnemyStats> enemy_stats_;
};

}  // namespace sw

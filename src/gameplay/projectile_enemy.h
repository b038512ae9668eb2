#pragma once
// ProjectileEnemy: one enemy shot. Flies straight, survives a number of the mage's shots, and on
// reaching the mage breaks the shield or deals the shooter's damage reduced by armour.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

class PlayerStats;
class EnemyStats;
class Collider2D;

class ProjectileEnemy : public ComponentT<ProjectileEnemy> {
 public:
  Ref<PlayerStats> player_stats;
  int projectile_duration = 5;
  /// The shooter; its last atk_damage and projectile_speed hold after its death.
  Ref<EnemyStats> enemy_stats;
  GameObject* projectile_explode = nullptr;
  int proj_resistance = 1;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D* other) override;

 private:
  /// Takes the shooter's damage and speed while it lives.
  void RememberShooter();

  // The shooter's values, kept so the shot flies and hurts the same after the shooter died.
  float last_damage_ = 0;
  float last_speed_ = 1;
  // Its template name, what the run's statistics name as the cause of a death.
  std::string shooter_name_;
};

}  // namespace sw

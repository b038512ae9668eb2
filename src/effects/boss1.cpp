/*
 * Counts a cooldown down in fixed steps, then spawns one to three bombs at the boss's position,
 * each pushed sideways by its own random impulse.
 */
#include "effects/boss1.h"

#include "gameplay/enemy_stats.h"
#include "gameplay/scene_lookup.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody2d.h"

namespace sw {

void Boss1::Start() {
  attack_cooldown = attack_speed;
  enemy_stats_ = GetComponent<EnemyStats>();
}

void Boss1::FixedUpdate() {
  if (attack_cooldown >= 0) {
    attack_cooldown -= Time::fixedDeltaTime();
    return;
  }
  SpawnBomb();
  if (EnemyStats* stats = enemy_stats_.get()) {
    // The checks add up: at 30 of 100 health both hold, making three bombs.
    if (stats->hp < 0.66f * stats->max_hp) SpawnBomb();
    if (stats->hp < 0.33f * stats->max_hp) SpawnBomb();
  }
  attack_cooldown = attack_speed;
}

void Boss1::SpawnBomb() {
  GameObject* copy = gameplay::Spawn(scene(), bomb, transform().position(), 0);
  // Drawn before the null check, so a failed spawn still uses a random number.
  const float strength = Random::Range(-5.0f, 5.0f);
  if (!copy) return;
  if (auto* body = copy->GetComponent<Rigidbody2D>())
    body->AddForce(transform().right() * strength, ForceMode::Impulse);
}

}  // namespace sw

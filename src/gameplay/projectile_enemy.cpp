/*
 * Flies one enemy shot straight ahead and settles its contacts with the ground, the mage's shots
 * and the mage. RememberShooter copies the shooter's values at the start, on each fixed step and
 * again just before damage is dealt, so the latest known ones apply even when the shooter is gone.
 */
#include "gameplay/projectile_enemy.h"

#include "gameplay/enemy_stats.h"
#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "model/run_events.h"
#include "platform/core/time.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"

namespace sw {

void ProjectileEnemy::Start() {
  player_stats = gameplay::FindByTag<PlayerStats>(scene(), "Player");
  RememberShooter();
  scene()->Destroy(gameObject(), static_cast<float>(projectile_duration));
}

void ProjectileEnemy::RememberShooter() {
  // An empty reference leaves the last copies standing. The name is taken once, damage and speed
  // on each call.
  if (EnemyStats* shooter = enemy_stats.get()) {
    last_damage_ = shooter->atk_damage;
    last_speed_ = shooter->projectile_speed;
    if (shooter_name_.empty()) shooter_name_ = shooter->gameObject()->name;
  }
}

void ProjectileEnemy::FixedUpdate() {
  RememberShooter();
  transform().Translate(transform().right() * (Time::fixedDeltaTime() * last_speed_ * 5));
}

void ProjectileEnemy::OnTriggerEnter2D(Collider2D* other) {
  GameObject* self = gameObject();
  GameObject* hit = other ? other->gameObject() : nullptr;
  // A projectile that has ended takes part in nothing more; a shot that an earlier contact of
  // this step ended still met it.
  if (!hit || self->isDestroying()) return;
  const Vec3 at = transform().position();

  if (hit->CompareTag("Ground")) {
    gameplay::Spawn(scene(), projectile_explode, at, 0);
    scene()->Destroy(self);
  }
  if (hit->CompareTag("Projectile")) {
    // With a resistance of 1 the first shot met ends this one; with 3 it takes three.
    proj_resistance -= 1;
    if (proj_resistance <= 0) {
      gameplay::Spawn(scene(), projectile_explode, at, 0);
      scene()->Destroy(self);
    }
  }
  if (hit->CompareTag("Player")) {
    PlayerStats* mage = hit->GetComponent<PlayerStats>();
    if (!mage) mage = player_stats.get();
    if (mage) {
      RememberShooter();
      if (mage->shield_up) {
        // A shot breaks the shield and opens the invulnerability window.
        mage->BreakShield(0);
        if (SpriteRenderer* look = mage->player_graph.get()) look->color = {1, 1, 1, 0.5f};
      } else {
        const float a = last_damage_;
        // Each point of armour removes one percent: damage 20 against armour 25 gives 15. Above
        // 100 armour the result turns negative, hence the clamp to 0 below.
        const float d = a + a * -0.01f * mage->armor;
        RunEvents::MageHitBy.Invoke(shooter_name_);
        mage->TakeDamage(d < 0 ? 0 : d);
      }
      // Runs after a broken shield as well as after damage; the shooter loses health equal to the
      // mage's armour if it still lives.
      if (mage->sadistic)
        if (EnemyStats* shooter = gameplay::Live(enemy_stats)) shooter->RemoveHP(mage->armor);
      if (mage->absorbent && mage->i_window_timer < mage->i_window && mage->hp < mage->max_hp)
        mage->hp += 1;
    }
    gameplay::Spawn(scene(), projectile_explode, at, 0);
    scene()->Destroy(self);
  }
}

}  // namespace sw

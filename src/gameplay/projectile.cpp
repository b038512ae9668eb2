/*
 * Moves one shot each fixed step and settles what its contacts do. Start sets the hit budget and
 * the lifetime, FixedUpdate homes or flies straight, and OnTriggerEnter2D branches on the tag of
 * the object met. Cancelling enemy shots lowers hit_count and FixedUpdate ends the shot once that
 * is used up, while the ground, or an enemy when the shot does not pierce, ends it directly.
 * Damage comes from the player's stats at the moment of contact, so a change in mid-flight counts.
 */
#include "gameplay/projectile.h"

#include <algorithm>
#include <vector>

#include "gameplay/enemy_stats.h"
#include "gameplay/nearest_enemy.h"
#include "gameplay/player_stats.h"
#include "gameplay/ranged_behavior.h"
#include "gameplay/scene_lookup.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"

namespace sw {

using gameplay::Live;

void Projectile::Awake() {
  player_stats = gameplay::FindByTag<PlayerStats>(scene(), "Player");
  audio_source = gameplay::FindByName<AudioSource>(scene(), "SFX");
}

void Projectile::Start() {
  // With no enemy around at launch the shot gives up homing for good and flies straight.
  if (is_homing) {
    target_enemy = gameplay::NearestEnemy(scene(), transform().position());
    if (!target_enemy) is_homing = false;
  }
  PlayerStats* stats = player_stats.get();
  // Friction shots get a fixed 10 hits; others take the player's proj_hits, or keep their own
  // hit_count without a player.
  hit_count = is_friction ? 10 : (stats ? stats->proj_hits : hit_count);
  scene()->Destroy(gameObject(), 5);
}

void Projectile::FixedUpdate() {
  if (hit_count <= 0) scene()->Destroy(gameObject());
  const float step = Time::fixedDeltaTime();
  PlayerStats* stats = player_stats.get();
  const float acceleration = stats ? stats->projectile_acceleration : 1;
  if (is_homing) {
    // A target that is gone is replaced by the enemy nearest to the shot now. When none is left,
    // the shot goes on along its right axis, which homing has not turned.
    if (!Live(target_enemy)) {
      target_enemy = gameplay::NearestEnemy(scene(), transform().position());
      if (!target_enemy) is_homing = false;
    }
    if (GameObject* target = target_enemy.get(); is_homing && target) {
      const Vec2 here = transform().position().xy();
      const Vec2 there = target->transform().position().xy();
      const Vec2 to = there - here;
      const float reach = acceleration * 5 * step;
      const float distance = to.Magnitude();
      // Lands on the target instead of overshooting, and avoids dividing by a zero distance. With
      // acceleration 1 and a 0.02 s step, reach is 0.1, so a target 0.5 away is approached by a
      // fifth of the way.
      transform().SetPosition(distance <= reach || distance == 0 ? there
                                                                 : here + to * (reach / distance));
      return;
    }
  }
  const float speed = is_friction ? 6 : acceleration * 5;
  transform().Translate(transform().right() * (step * speed));
}

void Projectile::OnTriggerEnter2D(Collider2D* other) {
  GameObject* self = gameObject();
  GameObject* hit = other ? other->gameObject() : nullptr;
  // A shot that has ended takes part in nothing more. What an earlier contact of this step
  // ended (an enemy shot, an enemy another shot killed) was still met: the shot hears of it.
  if (!hit || self->isDestroying()) return;
  PlayerStats* stats = player_stats.get();
  const Vec3 at = transform().position();

  if (hit->CompareTag("Ground")) {
    if (AudioSource* sfx = audio_source.get()) sfx->PlayOneShot(hit_projectile_audio, 0.2f);
    gameplay::Spawn(scene(), projectile_explode, at, 0);
    // The cooldown sits on the player's stats, so shots share it: one that lands while it is above
    // 0 leaves no black hole.
    if (stats && stats->white_dwarf && can_pull && stats->black_hole_cooldown <= 0) {
      gameplay::Spawn(scene(), black_hole, at, 0);
      stats->black_hole_cooldown = 1;
    }
    scene()->Destroy(self);
  }
  if (hit->CompareTag("ProjectileEnemy") && can_cancel) {
    hit_count -= 1;
    if (AudioSource* sfx = audio_source.get()) sfx->PlayOneShot(hit_projectile_audio, 0.2f);
    // Compounds with each cancelled shot: two of them take a multiplier of 1 to 1.5625.
    if (stats && stats->pacman) atk_multiplier *= 1.25f;
  }
  if (hit->CompareTag("Enemy")) {
    EnemyStats* enemy = hit->GetComponent<EnemyStats>();
    const float friction = stats ? static_cast<float>(stats->friction_lvl) : 0;
    const float base = stats ? stats->atk_damage + stats->rage_damage : 0;
    const int wound = stats ? stats->wound_lvl : 0;
    if (enemy) enemy->RemoveHP(is_friction ? friction : atk_multiplier * (base));
    if (is_explosive) {
      gameplay::Spawn(scene(), explosive_explode, at, 0);
      if (stats && stats->anti_air && stats->staff != 3) explosion_range = 2;
      const float b = is_friction ? friction : base;
      const float f = is_friction ? 0.2f : 0.5f;
      std::vector<Collider2D*> caught_colliders =
          scene()->physics().OverlapCircleAll(at.xy(), explosion_range, 1u);
      // The enemy hit directly is in the blast even when the direct hit has just killed it
      // (a dead enemy has left the physics queries), in its place by creation.
      if (std::find(caught_colliders.begin(), caught_colliders.end(), other) ==
          caught_colliders.end())
        caught_colliders.insert(
            std::upper_bound(caught_colliders.begin(), caught_colliders.end(), other,
                             [](const Collider2D* x, const Collider2D* y) {
                               // upper_bound relies on the query result being ordered by serial.
                               return x->serial() < y->serial();
                             }),
            other);
      for (Collider2D* c : caught_colliders) {
        GameObject* g = c->gameObject();
        if (!g->CompareTag("Enemy")) continue;
        EnemyStats* caught = g->GetComponent<EnemyStats>();
        if (!caught) continue;
        // The blast weakens with distance: base 10, multiplier 1 and share 0.5 give 2.5 damage at
        // distance 2 and 10 at distance 0.5.
        const float r = Vec2::Distance(at.xy(), g->transform().position().xy());
        // At zero distance the share is unbounded: the enemy dies and shows no number.
        caught->RemoveHP(atk_multiplier * b * f / r);
        if (wound >= 1) caught->bleed_amount += 0.5f * static_cast<float>(wound);
      }
    }
    if (enemy && wound >= 1) enemy->bleed_amount += 0.5f * static_cast<float>(wound);
    if (auto* behavior = hit->GetComponent<RangedBehavior>()) behavior->BlinkHit();
    if (AudioSource* sfx = audio_source.get()) sfx->PlayOneShot(hit_enemy_audio, 0.6f);
    if (enemy) enemy->projectile_generation = projectile_generation;
    gameplay::Spawn(scene(), projectile_explode, at, 0);
    // Enemy hits do not use up hit_count, so a piercing shot flies on until its lifetime, its hit
    // budget or the ground ends it.
    if (!is_piercing) scene()->Destroy(self);
  }
}

}  // namespace sw

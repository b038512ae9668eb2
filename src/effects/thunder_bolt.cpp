/*
 * Moves the bolt down by hand each physics step and settles what it strikes through trigger
 * contacts. An enemy, the ground or the player ends the fall through GoOut, which sets the flag
 * that stops FixedUpdate and delays the removal. Contacts can still arrive after that, so
 * can_damage is cleared to keep a second enemy from being hurt.
 */
#include "effects/thunder_bolt.h"

#include "effects/enemy_hit.h"
#include "gameplay/scene_lookup.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"

namespace sw {

void ThunderBolt::Awake() {
  player_stats = gameplay::FindByTag<PlayerStats>(scene(), "Player");
}

void ThunderBolt::Start() {
  PlayerStats* player = player_stats.get();
  if (!player) return;
  thunder_damage += static_cast<float>(player->thunder_projs);
  if (player->thundergod)
    if (auto* sprite = GetComponentInChildren<SpriteRenderer>()) sprite->color = {1, 0, 0, 1};
}

void ThunderBolt::FixedUpdate() {
  if (gone_out_) return;  // it ended where it struck
  const Vec3 p = transform().position();
  // With a step of 0.02 s, the bolt drops 0.4 units.
  const float y = p.y - kFallSpeed * Time::fixedDeltaTime();
  transform().SetPosition(Vec3{p.x, y, p.z});
  // Past the walls' ends there is no ground to stop it: it does not fall for ever.
  if (y < kLostY) scene()->Destroy(gameObject());
}

void ThunderBolt::GoOut(float after) {
  gone_out_ = true;
  if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
  if (auto* sprite = GetComponentInChildren<SpriteRenderer>()) sprite->SetEnabled(false);
  scene()->Destroy(gameObject(), after);
}

void ThunderBolt::OnTriggerEnter2D(Collider2D* other) {
  GameObject* hit = other ? other->gameObject() : nullptr;
  if (!hit) return;
  if (can_damage) {
    if (EnemyStats* enemy = effects::EnemyOf(other)) {
      can_damage = false;
      GoOut(0.5f);
      PlayerStats* player = player_stats.get();
      const bool god = player && player->thundergod;
      // A thunder_damage of 12 takes 36 with thundergod.
      effects::HitAndWound(enemy, god ? thunder_damage * 3 : thunder_damage, player);
    }
  }
  // Hitting an enemy leaves can_pull set, so a ground contact reported after it can still open the
  // black hole; clearing it below limits that to one.
  if (hit->CompareTag("Ground")) {
    GoOut(1);
    if (can_pull) gameplay::Spawn(scene(), black_hole, transform().position(), 0);
    can_pull = false;
    can_damage = false;
  }
  if (hit->CompareTag("Player")) {
    GoOut(1);
    can_damage = false;
  }
}

}  // namespace sw

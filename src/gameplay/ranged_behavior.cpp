#include "gameplay/ranged_behavior.h"

#include <cmath>

#include "gameplay/enemy_stats.h"
#include "gameplay/player_stats.h"
#include "gameplay/projectile_enemy.h"
#include "gameplay/scene_lookup.h"
#include "model/option_flags.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"

namespace sw {

using gameplay::Live;

namespace {

// Moves the enemy's body (or its object when it has none).
void MoveTo(Rigidbody2D* body, Transform& t, Vec2 p) {
  if (body)
    body->SetPosition(p);
  else
    t.SetPosition(p);
}

}  // namespace

void RangedBehavior::Start() {
  _rigidbody = GetComponent<Rigidbody2D>();
  initial_move_speed = move_speed;
  if (auto* sprite = GetComponentInChildren<SpriteRenderer>()) {
    natural_color = sprite->color;
    if (sprite->size.y > 0) half_height_ = sprite->size.y * 0.5f;
  }
  audio_source = gameplay::FindByName<AudioSource>(scene(), "SFX");
  follow_distance = Random::Range(follow_distance - 2, follow_distance + 2);
  player_stats = gameplay::FindByTag<PlayerStats>(scene(), "Player");
  enemy_height = Random::Range(enemy_height_min, enemy_height_max);
  enemy_stats = GetComponent<EnemyStats>();
  if (is_melee) advancing = true;
  if (PlayerStats* player = player_stats.get(); player && player->bulldozer)
    if (Rigidbody2D* body = _rigidbody.get()) body->SetMass(body->mass() / 10);
}

void RangedBehavior::FixedUpdate() {
  const float step = Time::fixedDeltaTime();
  Movement();
  Facing();
  Shooting();
  OutOfArenaGuard();
  KeepUnderTheHud();
  EnemyStats* stats = enemy_stats.get();
  move_speed = initial_move_speed * (stats ? stats->cold_multiplier() : 1);
  if (is_melee && advancing) {
    // A melee enemy falls through the platforms until it is down near the floor.
    if (auto* box = GetComponent<BoxCollider2D>()) {
      if (transform().position().y > -0.25f) {
        box->SetEnabled(false);
      } else {
        box->SetEnabled(true);
        advancing = false;
      }
    }
  }
  if (advancing_timer < 5) {
    advancing_timer += step;
  } else if (advancing) {
    advancing = false;
    // Its fall is over wherever it is: a melee enemy held up above the floor (one that came
    // within reach of a mage up on a platform stops descending) would otherwise stay without a
    // collider for good, out of reach of every shot, and its wave could never end.
    if (is_melee)
      if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(true);
  }
}

void RangedBehavior::Movement() {
  PlayerStats* player = Live(player_stats);
  if (!player) return;
  const Vec3 p = transform().position();
  const Vec3 q = player->transform().position();
  float target_x = 0;
  if (is_cannon) {
    // With the mage at x = 3 the cannon heads for x = -3. It has no follow distance and keeps
    // tracking.
    target_x = -q.x;
  } else {
    // Close enough to the mage, the enemy also stops correcting its height.
    if ((p - q).Magnitude() <= follow_distance) return;
    target_x = q.x;
  }
  const float step = Time::fixedDeltaTime();
  Vec2 position = p.xy();
  const float t1 = Clamp01(move_speed * step);
  position = position + (Vec2{target_x, p.y} - position) * t1;
  // The second blend starts from the first one's result but aims at the old x, so it pulls x back
  // slightly. From (0, 0) with target x 10, height 2 and both factors 0.02, x becomes 0.2 and then
  // 0.196, while y becomes 0.04. Clamp01 stops either blend from passing its target.
  const float t2 = Clamp01(vertical_move_speed * step);
  position = position + (Vec2{p.x, enemy_height} - position) * t2;
  MoveTo(_rigidbody.get(), transform(), position);
}

void RangedBehavior::Facing() {
  PlayerStats* player = Live(player_stats);
  if (!player) return;
  const Vec2 d = (player->transform().position() - transform().position()).xy().Normalized();
  // atan2 measures from the x axis, and taking off 90 makes the up axis point at the mage:
  // straight above gives 0, directly to the right gives -90.
  const float degrees = std::atan2(d.y, d.x) * kRad2Deg - 90;
  if (Rigidbody2D* body = _rigidbody.get())
    body->SetRotation(degrees);
  else
    transform().SetRotation(degrees);
}

void RangedBehavior::Shooting() {
  EnemyStats* stats = enemy_stats.get();
  const Vec3 p = transform().position();
  // With a hover height of 2, firing starts below y = 3.5. While the enemy is higher, an expired
  // cooldown just waits, so the shot comes as soon as it is low enough.
  if (attack_cooldown <= 0 && p.y - enemy_height < 1.5f) {
    if (AudioSource* sfx = audio_source.get())
      sfx->PlayOneShot(stats ? stats->projectile_audio : nullptr, 0.2f);
    // Turned a quarter: the shot's forward axis (x) then points where the enemy's up does.
    if (GameObject* shot = gameplay::Spawn(scene(), projectile, p, transform().rotation() + 90)) {
      if (auto* enemy_shot = shot->GetComponent<ProjectileEnemy>()) {
        // The shot reads damage and speed through this reference as it flies, while its resistance
        // is copied once.
        enemy_shot->enemy_stats = stats;
        if (stats) enemy_shot->proj_resistance = stats->projectile_resistance;
      }
    }
    attack_cooldown = stats ? stats->atk_speed : attack_cooldown;
  } else if (attack_cooldown > 0) {
    attack_cooldown -= Time::fixedDeltaTime();
  }
}

void RangedBehavior::OutOfArenaGuard() {
  const Vec3 p = transform().position();
  // The countdown is not refilled on return, so separate trips outside add up towards the limit.
  if (p.y >= -3.98f && p.y <= 5.2f && p.x <= 8.4f && p.x >= -8.4f) return;
  if (pos_debug_countdown < 0) {
    if (EnemyStats* stats = enemy_stats.get()) stats->hp = 0;
  } else {
    pos_debug_countdown -= Time::fixedDeltaTime();
  }
}

void RangedBehavior::KeepUnderTheHud() {
  const Vec3 p = transform().position();
  const float ceiling = kHudBandBottom - half_height_;
  if (!under_the_hud_) {
    // A crowd below can keep a newcomer from ever getting down by itself: after the time a
    // descent takes it is put under the band all the same.
    coming_down_ += Time::fixedDeltaTime();
    under_the_hud_ = p.y <= ceiling || coming_down_ > kComeDownTime;
    if (!under_the_hud_) return;
  }
  if (p.y <= ceiling) return;
  Rigidbody2D* body = _rigidbody.get();
  MoveTo(body, transform(), {p.x, ceiling});
  if (body && body->velocity().y > 0) body->SetVelocity({body->velocity().x, 0});
}

void RangedBehavior::BlinkHit() {
  if (!Core::OptionFlags::HitFlashesActivated) return;  // the player turned flashing off
  if (auto* sprite = GetComponentInChildren<SpriteRenderer>()) sprite->color = {1, 0, 0, 1};
  Invoke([this] { ReturnColor(); }, 0.06f);
}

void RangedBehavior::ReturnColor() {
  auto* sprite = GetComponentInChildren<SpriteRenderer>();
  // A hit can come before Start has filled enemy_stats, hence the direct lookup.
  EnemyStats* stats = enemy_stats ? enemy_stats.get() : GetComponent<EnemyStats>();
  // Uses the current tint, not one saved before the blink, so a tint change during the blink is
  // kept.
  if (sprite && stats) sprite->color = stats->now_color;
}

}  // namespace sw

#pragma once
// RangedBehavior: flies an enemy toward its hover height and the mage (a cannon toward the
// mage's mirror position), keeps it facing the mage, fires on a cooldown once low enough,
// blinks red when hit, and gives an enemy that stays out of the arena too long zero health.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace sw {

class Rigidbody2D;
class PlayerStats;
class EnemyStats;
class AudioSource;

class RangedBehavior : public ComponentT<RangedBehavior> {
 public:
  Ref<Rigidbody2D> _rigidbody;
  Ref<PlayerStats> player_stats;
  float move_speed = 1;
  float initial_move_speed = 1;
  float vertical_move_speed = 1;
  float follow_distance = 4;
  float enemy_height = 2;
  float enemy_height_max = 3;
  float enemy_height_min = 1;
  bool advancing = false;
  float advancing_timer = 0;
  GameObject* projectile = nullptr;
  float attack_cooldown = 0;
  Color natural_color = Color::White();
  float color_blink = 0;
  Ref<AudioSource> audio_source;
  float pos_debug_countdown = 7;
  bool is_melee = false;
  bool is_cannon = false;
  Ref<EnemyStats> enemy_stats;

  /// Turns the sprite red for 0.06 s of game time, then back to the health tint.
  void BlinkHit();
  void ReturnColor();

  /// The height the top of an enemy's picture stays under once it has come down: the bottom
  /// of the HUD's top band (health, wave number, automatic fire: the top 130 of 1080 pixels).
  static constexpr float kHudBandBottom = 3.8f;
  /// Seconds a new enemy is given to come down from its spawn through the band.
  static constexpr float kComeDownTime = 2.5f;

  void Start() override;
  void FixedUpdate() override;

 private:
  /// Toward the hover height and the mage (a cannon toward the mage's mirror x).
  void Movement();
  /// Turns the enemy's up axis toward the mage.
  void Facing();
  void Shooting();
  /// An enemy too long outside the arena gets zero health.
  void OutOfArenaGuard();
  /// Once down from its spawn, an enemy stays under the HUD's top band, however a crowd pushes.
  void KeepUnderTheHud();

  float half_height_ = 0.5f;    // half its picture's height
  bool under_the_hud_ = false;  // it has come down below the band
  float coming_down_ = 0;       // seconds since it appeared, until it is under the band
};

}  // namespace sw

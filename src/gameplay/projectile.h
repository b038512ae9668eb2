#pragma once
// Projectile: one shot of the mage (staff shots, the protector ring, friction shots and
// fragments). Flies straight or homes on the nearest enemy, hurts the first enemy it touches,
// may explode, cancels enemy projectiles it meets and bursts on the ground; lives 5 seconds.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

class PlayerStats;
class Collider2D;

class Projectile : public ComponentT<Projectile> {
 public:
  Ref<PlayerStats> player_stats;
  GameObject* projectile_explode = nullptr;
  GameObject* explosive_explode = nullptr;
  GameObject* black_hole = nullptr;
  Ref<AudioSource> audio_source;
  const AudioClip* hit_enemy_audio = nullptr;
  const AudioClip* hit_projectile_audio = nullptr;
  int hit_count = 1;
  bool can_cancel = true;
  bool can_lifesteal = true;
  float atk_multiplier = 1;
  bool is_homing = false;
  /// The homing target (its position is read each step).
  Ref<GameObject> target_enemy;
  bool is_explosive = false;
  bool is_friction = false;
  bool can_pull = false;
  bool is_piercing = false;
  int projectile_generation = 0;
  float explosion_range = 1.2f;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace sw

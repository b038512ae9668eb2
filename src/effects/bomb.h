#pragma once
// Bomb: thrown by the bomber boss. Falls and rolls under physics, blinks red faster as its fuse
// runs down, and explodes: a mage within 1.5 units loses the shield or takes the boss's damage
// less armour.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace sw {

class SpriteRenderer;

class Bomb : public ComponentT<Bomb> {
 public:
  static constexpr float kBlastRadius = 1.5f;

  /// Fuse time left in seconds.
  float cooldown_explosion = 5;
  /// Time until the next colour toggle.
  float blink_cooldown = 0.5f;
  Ref<SpriteRenderer> sprite;
  Color natural_color = Color::White();
  bool is_red = false;
  GameObject* explosion_effect = nullptr;
  const AudioClip* explosion_sfx = nullptr;
  Ref<AudioSource> audio_source;

  /// Counts the fuse down, and at its end hurts the mage in range and removes the bomb.
  void Explode();
  /// Toggles between red and the natural colour, more often as the fuse runs out.
  void Blink();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void Blast();
  /// The circle collider is on only while the bomb is down at the floor (y 0 or below).
  void FloorCollider();
};

}  // namespace sw

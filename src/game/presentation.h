#pragma once
// Small components of the game scene that only change how things look and sound, never what
// happens: how long an effect stays, a spinning vortex, sprites that stay upright on turning
// bodies, the mage facing where it aims, and the staff's own shot sound.
#include <map>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {
class SpriteRenderer;
class PlayerStats;
class PlayerController;
}  // namespace sw

namespace sw::game {

/// Removes its object `seconds` of game time after it appears (bursts, blood, explosions).
class Lifetime : public ComponentT<Lifetime> {
 public:
  float seconds = 1;
  void Start() override;
};

/// Turns its object at a steady rate (degrees a second, game time).
class Spin : public ComponentT<Spin> {
 public:
  float degrees_per_second = 180;
  void Update() override;
};

/// Keeps its object unturned in the world while its parent turns (an enemy's body faces the
/// mage; its picture stays upright).
class KeepUpright : public ComponentT<KeepUpright> {
 public:
  void LateUpdate() override;
};

/// Turns the mage's picture toward the side it aims at, shows the held staff rather than its
/// card icon, and sways the body while walking.
class MageLook : public ComponentT<MageLook> {
 public:
  Ref<SpriteRenderer> body;
  Ref<SpriteRenderer> hat;
  Ref<SpriteRenderer> staff;
  Ref<GameObject> staff_pivot;
  void LateUpdate() override;

 private:
  float sway_ = 0;
};

/// Gives the mage's controller the shot sound of the equipped staff.
class StaffVoice : public ComponentT<StaffVoice> {
 public:
  /// The sound of each shot template; the random staff (index 6) has its own.
  std::map<const GameObject*, const AudioClip*> shot_sounds;
  const AudioClip* random_staff_sound = nullptr;
  const AudioClip* default_sound = nullptr;
  Ref<PlayerStats> stats;
  Ref<PlayerController> controller;
  void Update() override;
};

}  // namespace sw::game

#pragma once
// WilloWsip: a will-o'-wisp that follows the mage and shoots its current shot at half strength
// at the nearest enemy (with the enchanter power, it follows the staff and aims at the pointer).
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

class PlayerStats;
class PlayerController;
class WaveManager;

class WilloWsip : public ComponentT<WilloWsip> {
 public:
  /// Beyond this x the wisps move over to the mage's left.
  static constexpr float kSwitchX = 7.3f;
  /// Side offset a wisp number, and height above the mage.
  static constexpr float kSideOffset = 0.7f;
  static constexpr float kHeight = 0.45f;
  /// How fast a wisp closes in on its place: by the mage, and at the staff tip (enchanter).
  static constexpr float kFollow = 0.3f;
  static constexpr float kEnchantedFollow = 10;

  Ref<PlayerStats> player_stats;
  Ref<PlayerController> player_controller;
  Ref<WaveManager> wave_manager;
  int willo_number = 1;
  float attack_cooldown = 0;
  Ref<AudioSource> audio_source;
  const AudioClip* shoot_audio = nullptr;
  Ref<GameObject> target_enemy;
  float position_ = 0.7f;
  float rand_offset_x = 0;
  float rand_offset_y = 0;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace sw

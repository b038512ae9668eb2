#pragma once
// WaveManager: the spine of a run. Starts the run, gives each wave its budget, buys and spawns
// enemies in timed groups, spawns the boss on wave 60, ends the wave, hands over to the shop and
// starts the next wave; also owns pausing, the music, the boss bar and the stuck-wave breaker.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

namespace ui {
class Text;
class Slider;
}  // namespace ui

class ShopLink;
class PlayerStats;
class ProgresisonManager;

}  // namespace sw

namespace sw {

class WaveManager : public ComponentT<WaveManager> {
 public:
  /// The one wave cycle of the scene; an instance whose object was destroyed reads empty.
  static inline Ref<WaveManager> Instance;

  int wave_number = 0;
  Ref<ui::Text> wave_number_text;
  int wave_points = 0;
  int enemies_alive = 0;
  std::string state = "wave";
  Ref<AudioSource> audio_source;
  const AudioClip* end_wave_audio = nullptr;
  Ref<GameObject> shop_audio;
  const AudioClip* buy_card_audio = nullptr;
  Ref<AudioSource> music_source;
  const AudioClip* music_1_easy = nullptr;
  const AudioClip* music_1_hard = nullptr;
  const AudioClip* music_2_easy = nullptr;
  const AudioClip* music_2_hard = nullptr;
  const AudioClip* music_3_easy = nullptr;
  const AudioClip* music_3_hard = nullptr;
  const AudioClip* music_4_easy = nullptr;
  const AudioClip* music_4_hard = nullptr;
  const AudioClip* music_easy = nullptr;
  const AudioClip* music_hard = nullptr;
  bool can_change_music = true;
  float generation_cooldown = 0;
  // Enemy templates (scene): the waves buy them, the boss wave spawns one of the two bosses.
  GameObject* weak_ranged = nullptr;
  GameObject* medium_ranged = nullptr;
  GameObject* strong_ranged = nullptr;
  GameObject* cannon = nullptr;
  GameObject* weak_ranged_plus = nullptr;
  GameObject* medium_ranged_plus = nullptr;
  GameObject* strong_ranged_plus = nullptr;
  GameObject* cannon_plus = nullptr;
  GameObject* weak_ranged_plus_plus = nullptr;
  GameObject* medium_ranged_plus_plus = nullptr;
  GameObject* strong_ranged_plus_plus = nullptr;
  GameObject* cannon_plus_plus = nullptr;
  GameObject* weak_ranged_end = nullptr;
  GameObject* boss_1 = nullptr;
  GameObject* boss_2 = nullptr;
  Ref<ShopLink> shop_manager;
  float debug_countdown2 = 45;
  float pauseTime = 0;
  bool paused = false;
  Ref<GameObject> pause_screen;
  Ref<GameObject> options_screen;
  /// The options screen's music volume slider: the music plays at its value.
  Ref<ui::Slider> music_volume;
  Ref<PlayerStats> players_stats;
  Ref<ProgresisonManager> progression_manager;
  Ref<ui::Text> boss_name_ui;
  Ref<ui::Slider> boss_hp_ui;
  Ref<GameObject> boss_ui;
  Ref<GameObject> boss_obj;

  /// Called by StartGame once the upgrades are applied, just before the first wave starts (a
  /// late start takes the shops it would have met here).
  std::function<void()> before_first_wave;

  void StartGame();
  void StartWave();
  void ApplyUpgradeLvl();
  void PauseGame();
  void UnpauseGame();
  void OnPause();
  void OnBack();
  void SetWave(int wave);
  void InvokeBoss(const std::string& boss_name);
  void SpawnMonster(GameObject* monster);
  void GenerateWave();
  void CheckWaveEnd();
  void WaveDebbuger();
  void ClearProjectiles();
  void RandomMusic();
  void ReviveCooldown();
  /// Compares the wave counter with its guarded copy. A counter changed behind the game's back
  /// is put back, logged as a warning and reported (RunEvents::Tampered); false then.
  bool GuardWaveCounter();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  /// The guard's check where the counter is raised: a mismatch ends the run as a game over.
  bool GuardBeforeRaise();
  /// Sets the counter and its guarded copy together (the game's own changes).
  void SetWaveCounter(int wave);
  /// Every enemy dies through its normal death (the stuck-wave breaker).
  void KillEveryEnemy();

  // The counter's guarded copy is kept XOR a mask drawn once per run, so a memory scan for the
  // wave number finds only the plain field.
  int32_t wave_mask_ = 0;
  int32_t wave_guarded_ = 0;
  // A second wave cycle in the scene only removes itself.
  bool duplicate_ = false;
  // Set when tampering ended the run: the cycle stops buying, ending and opening the shop.
  bool run_stopped_ = false;
};

}  // namespace sw

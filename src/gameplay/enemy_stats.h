#pragma once
// EnemyStats: one enemy's health, attack values and the effects the mage's powers put on it.
// RemoveHP is the single entry through which anything hurts an enemy; the death check spawns
// the drops and tells the wave cycle one enemy fewer is alive.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace sw {

class IceController;
class WaveManager;
class PlayerStats;

class EnemyStats : public ComponentT<EnemyStats> {
 public:
  Vec3 _initialSize{1, 1, 1};
  Ref<IceController> _iceController;
  float max_hp = 10;
  float hp = 10;
  float atk_speed = 2;
  float atk_damage = 1;
  float melee_atk_damage = 1;
  float projectile_speed = 1;
  int projectile_resistance = 1;
  const AudioClip* enemy_death = nullptr;
  const AudioClip* projectile_audio = nullptr;
  GameObject* fragmenter = nullptr;
  GameObject* healing_orb = nullptr;
  Ref<WaveManager> wave_manager;
  Ref<PlayerStats> player_stats;
  Color starting_color = Color::White();
  Color now_color = Color::White();
  GameObject* damage_text = nullptr;
  GameObject* blood_particles = nullptr;
  bool can_run_hp_check = true;
  int projectile_generation = 0;
  bool marked = false;
  float bleed_cooldown = 1;
  float bleed_amount = 0;
  GameObject* souls_orb = nullptr;
  float beam_cd = 0;
  float plague_cd = 0;

  /// The movement speed factor (1 warm, lower when cold); writing it also sets the ice tint.
  float cold_multiplier() const { return _cold_multiplier; }
  void set_cold_multiplier(float value);

  /// Hurts the enemy: criticals, life steal, cold, damage number, health tint, death check.
  void RemoveHP(float damage);
  /// Counts the beam's cooldown down by one step.
  void BeamCooldown();
  /// Scales health, damage, fire rate and projectile resistance to the wave number.
  void AddLevelFactor();
  /// Health tint: alpha follows the share of health left.
  void HPIndicator();
  void CheckHP();
  void Bleed();
  void Plague();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  /// The floating number of a hit: twice the health removed, cyan for a critical, magenta for a
  /// second-roll critical.
  void ShowDamageNumber(float dealt, bool critical, bool second_critical);
  /// Eases the hit punch back to the size at creation.
  void LerpScale();

  float _cold_multiplier = 1;
  Ref<AudioSource> sfx_source_;
};

/// Shows an enemy's cold as a particle tint whose opacity follows a curve.
class IceController : public ComponentT<IceController> {
 public:
  Ref<class ParticleSystem> _particle;
  /// Opacity by coldness (0..1), as points of a piecewise-linear curve sorted by x.
  std::vector<Vec2> _opacityCurve{{0, 0}, {1, 1}};

  void SetOpacity(float opacity);
  void Awake() override;
};

}  // namespace sw

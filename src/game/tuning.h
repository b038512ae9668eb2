#pragma once
// The scene's tuning: every number the game scene is built from (the mage's starting values,
// each enemy and boss template, the shots and effects, the arena, the shop chances), read from
// data/tuning.json into plain records. Every value is required: a missing file, text that is
// not JSON, or a value that is missing, of the wrong type or out of its range gives one error
// line naming the file and the value (as a JSON pointer), never a silent default.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace sw::game {

/// The mage's starting stats and body. The selected hat and staff overwrite speed, armor,
/// jump_number and atk_speed when the run starts.
struct MageTuning {
  float speed = 1;
  float atk_speed = 0.5f;
  float atk_damage = 1;
  float critical_chance = 0;
  float critical_multiplier = 2;
  float life_steal = 0;
  float max_hp = 100;
  float hp_regen = 0;
  float armor = 0;
  float i_window = 0.5f;
  float jump_force = 2;
  float proj_size = 1;
  float proj_fragments = 0;
  float body_damage = 0;
  int proj_hits = 1;
  int jump_number = 2;
  float projectile_acceleration = 2;
  int revive_count = 0;
  int revive_cd = 5;
  float mass = 1;
  /// The box the mage stands and collides with.
  Vec2 collider{0.6f, 0.9f};
  /// Where the run starts.
  Vec2 spawn{0, -3.54f};
  /// The two feet of the ground test, relative to the mage, and their radius.
  Vec2 ground_checker_left{-0.2f, -0.5f};
  Vec2 ground_checker_right{0.2f, -0.5f};
  float check_ground_radius = 0.1f;
};

/// One enemy template: its stat block (scaled to the wave when spawned) and its behaviour.
struct EnemyTuning {
  float max_hp = 10;
  float atk_speed = 2;
  float atk_damage = 5;
  float melee_atk_damage = 5;
  float projectile_speed = 1;
  int projectile_resistance = 1;
  float move_speed = 1;
  float vertical_move_speed = 1;
  float follow_distance = 5;
  float enemy_height_min = 1;
  float enemy_height_max = 3;
  bool is_melee = false;
  bool is_cannon = false;
  /// Drawn size (square) and the solid box it collides with.
  float size = 0.9f;
  Vec2 collider{0.7f, 0.7f};
  float mass = 1;
  /// The enemy shot it fires (a key of TuningData::enemy_shots).
  std::string shot;
};

/// The bomber boss: an enemy that also throws bombs every attack_speed seconds.
struct Boss1Tuning {
  EnemyTuning enemy;
  float attack_speed = 3;
};

/// The splitting boss: an enemy whose death leaves smaller copies, from `generation` on.
struct Boss2Tuning {
  EnemyTuning enemy;
  int generation = 1;
};

/// An enemy shot: its look, its trigger circle and its lifetime.
struct EnemyShotTuning {
  float size = 0.35f;
  float radius = 0.14f;
  int projectile_duration = 6;
};

/// A kind of the mage's shot (the staffs' shots, friction shots, fragments).
struct ShotTuning {
  float size = 0.4f;
  float radius = 0.15f;
  bool is_homing = false;
  bool is_explosive = false;
  bool is_piercing = false;
  bool is_friction = false;
  bool can_pull = false;
  bool can_cancel = true;
  float explosion_range = 1.2f;
  float atk_multiplier = 1;
};

struct ThunderBoltTuning {
  float thunder_damage = 4;
  Vec2 collider{0.5f, 1.6f};
  Vec2 size{0.7f, 2.2f};
};

struct BombTuning {
  float cooldown_explosion = 5;
  float radius = 0.3f;
  float mass = 1;
};

struct PickupTuning {
  /// Health a healing orb restores before the mage's healing level (healing orbs only).
  int healing_power = 5;
  float size = 0.4f;
  float mass = 0.3f;
};

/// The other summons and area effects: their reach and looks.
struct EffectsTuning {
  ThunderBoltTuning thunder_bolt;
  BombTuning bomb;
  PickupTuning healing_orb;
  PickupTuning souls_orb;
  float black_hole_size = 2.4f;
  float comet_radius = 1.4f;
  Vec2 soul_ray_size{1.2f, 10.0f};
  float stream_beam_length = 8;
  float stream_beam_width = 0.35f;
  float wisp_size = 0.45f;
  /// Letter height of damage numbers, and how hard gravity pulls them after their push.
  float damage_number_size = 0.42f;
  float damage_number_gravity = 0.6f;
};

/// A fixed box of the arena (floor, platform or wall).
struct BoxTuning {
  Vec2 center;
  Vec2 size;
};

struct ArenaTuning {
  /// Half the visible height in world units.
  float orthographic_size = 5;
  BoxTuning floor;
  std::vector<BoxTuning> platforms;
  std::vector<BoxTuning> walls;
};

struct ShopTuning {
  float normal_chance = 60;
  float rare_chance = 30;
  float epic_chance = 10;
};

/// The thirteen enemy kinds the waves buy, in the wave cycle's order of fields.
inline constexpr std::array<std::string_view, 13> kEnemyKinds = {"weak_ranged",
                                                                 "medium_ranged",
                                                                 "strong_ranged",
                                                                 "cannon",
                                                                 "weak_ranged_plus",
                                                                 "medium_ranged_plus",
                                                                 "strong_ranged_plus",
                                                                 "cannon_plus",
                                                                 "weak_ranged_plus_plus",
                                                                 "medium_ranged_plus_plus",
                                                                 "strong_ranged_plus_plus",
                                                                 "cannon_plus_plus",
                                                                 "weak_ranged_end"};

/// The mage's shot kinds, named as the staffs of the item catalogue name them.
inline constexpr std::array<std::string_view, 7> kShotKinds = {
    "projetctile_normal", "projetctile_homing",  "projetctile_triple", "projectile_explosive",
    "projectile_pierce",  "friction_projectile", "fragment_projectile"};

struct Tuning {
  MageTuning mage;
  std::map<std::string, EnemyTuning, std::less<>> enemies;
  Boss1Tuning boss_1;
  Boss2Tuning boss_2;
  std::map<std::string, EnemyShotTuning, std::less<>> enemy_shots;
  std::map<std::string, ShotTuning, std::less<>> shots;
  EffectsTuning effects;
  ArenaTuning arena;
  ShopTuning shop;
  /// Soul orbs per level of the permanent upgrades.
  int upgrade_base_price = 10;

  const EnemyTuning& Enemy(std::string_view kind) const { return enemies.find(kind)->second; }
  const ShotTuning& Shot(std::string_view kind) const { return shots.find(kind)->second; }
};

/// The outcome of reading tuning: the records, or the one error line.
struct TuningLoad {
  std::optional<Tuning> tuning;
  std::string error;
  bool ok() const { return tuning.has_value(); }
};

/// Reads tuning text; `origin` (a file name) starts every error line.
TuningLoad ParseTuning(std::string_view json_text, std::string_view origin);
/// Reads a tuning file.
TuningLoad LoadTuning(const std::filesystem::path& file);
/// data/tuning.json of the game's data folder.
std::filesystem::path DefaultTuningPath();

}  // namespace sw::game

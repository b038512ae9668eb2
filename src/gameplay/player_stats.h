#pragma once
// PlayerStats: the mage's stat block. Every number and power flag that shop cards,
// transcendences and permanent upgrades change, and that the controller, shots, enemies,
// summons and pickups read. Its own behaviour is the mage's health: hits and the invulnerability
// window, regeneration, the shield, rage, the caps, the burning aura, revives and the game-over
// sequence. The staff and hat selection lives here too (player_stats_selection.cpp).
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace sw {

namespace ui {
class Text;
class Slider;
class Image;
}  // namespace ui

class SpriteRenderer;
class WaveManager;
class ShopManager;
class ProgresisonManager;
struct ItemGroup;

}  // namespace sw

namespace Scoreboards {
class ScoreboardManager;
}

namespace sw {

class PlayerStats : public ComponentT<PlayerStats> {
 public:
  // ---- Stat values ----------------------------------------------------------------------
  bool isAlive = false;
  float speed = 1;
  int speed_stacks = 0;
  float atk_speed = 0.5f;
  int atk_speed_stacks = 0;
  float atk_damage = 1;
  int atk_stacks = 0;
  float critical_chance = 0;
  float critical_multiplier = 2;
  float life_steal = 0;
  float max_hp = 100;
  float hp = 100;
  int hp_stacks = 0;
  float hp_regen = 0;
  float renew_stacks = 0;
  float armor = 0;
  int armor_stacks = 0;
  int revive_count = 0;
  int revive_cd = 0;
  float i_window = 0.5f;
  float jump_force = 1;
  int impulse_stacks = 0;
  float proj_size = 1;
  float proj_fragments = 0;
  float body_damage = 0;
  float burning_cd = 0;
  int proj_hits = 1;
  int jump_number = 1;
  float projectile_acceleration = 1;
  int thunder_projs = 0;
  int cards_plus = 0;
  int shield_lvl = 0;
  bool shield_up = false;
  int healing_orb_lvl = 0;
  int orb_charge = 0;
  int focus_lvl = 0;
  float tome_lvl = 0;
  int friction_lvl = 0;
  int rage_lvl = 0;
  float rage_damage = 0;
  float rage_body_damage = 0;
  int wound_lvl = 0;
  int willo_lvl = 0;
  GameObject* willowisp = nullptr;
  int shrink_lvl = 0;
  int soul_orb_level = 0;
  int charge_stacks = 0;
  int cold_lvl = 0;

  // ---- Power flags (set once each by a transcendence) --------------------------------------
  bool thundergod = false;
  bool vampire = false;
  bool ram_destroyer = false;
  bool bloody_mage = false;
  bool anti_air = false;
  bool flying = false;
  bool colossus = false;
  bool gnome = false;
  bool hoarder = false;
  bool protector = false;
  bool sadistic = false;
  bool marksman = false;
  bool dealer = false;
  bool blessed = false;
  bool white_dwarf = false;
  bool burning_man = false;
  bool exorcist = false;
  bool comet = false;
  bool streamer = false;
  bool pacman = false;
  bool absorbent = false;
  bool plague_spreader = false;
  bool speculator = false;
  bool bunker = false;
  bool desperate = false;
  bool enchanter = false;
  bool avenger = false;
  bool nerd = false;
  bool tryhard = false;
  bool bulldozer = false;
  bool freezer = false;

  /// Test and balance runs (--invulnerable): every hit is ignored.
  bool invulnerable = false;

  // ---- Upkeep ------------------------------------------------------------------------------
  float i_window_timer = 0;
  float regen_ticker = 1;
  float shield_cooldown = 0;
  Ref<SpriteRenderer> shield_sprite;
  float black_hole_cooldown = 1;

  // ---- Interface and scene references --------------------------------------------------------
  Ref<ui::Slider> hp_bar;
  Ref<ui::Text> hp_count;
  Ref<SpriteRenderer> player_graph;
  Ref<GameObject> EndGame;
  Ref<GameObject> Loading;
  Ref<GameObject> CouldNotLoad;
  Ref<GameObject> Scoreboard;
  Ref<GameObject> Name_Input;
  Ref<AudioSource> audio_source;
  const AudioClip* hurt_audio = nullptr;
  const AudioClip* shield_begin_audio = nullptr;
  const AudioClip* shield_break_audio = nullptr;
  const AudioClip* game_over_sound = nullptr;

  // ---- Staff and hat selection ----------------------------------------------------------------
  int staff = 0;
  Ref<ui::Image> staff_ui_graphic;
  Ref<SpriteRenderer> staff_graphic;
  std::string normal_staff, homing_staff, triple_staff, explosive_staff, thunder_staff;
  GameObject* projetctile_normal = nullptr;
  GameObject* projetctile_homing = nullptr;
  GameObject* projetctile_triple = nullptr;
  GameObject* projectile_explosive = nullptr;
  GameObject* projectile_pierce = nullptr;
  Ref<ui::Text> staff_name;
  Ref<ui::Text> staff_description;
  const ItemGroup* staffs = nullptr;
  int hat = 0;
  Ref<ui::Image> hat_ui_graphic;
  Ref<SpriteRenderer> hat_graphic;
  std::string mage_hat, helmet_hat, propeller_hat, uncommon_hat;
  Ref<ui::Text> hat_name;
  Ref<ui::Text> hat_description;
  const ItemGroup* hats = nullptr;
  Ref<GameObject> buy_hat_button;
  Ref<ui::Text> buy_hat_text;
  Ref<GameObject> buy_staff_button;
  Ref<ui::Text> buy_staff_text;
  Ref<ProgresisonManager> progression_manager;

  // ---- Effect objects shown by cards and transcendences ----------------------------------------
  Ref<GameObject> overheat;
  Ref<GameObject> burning_effect;
  Ref<GameObject> godofthunder_effect;
  Ref<GameObject> vampire_effect;
  Ref<GameObject> bloody_effect;
  Ref<SpriteRenderer> player_hat;
  Ref<GameObject> streamer_beam;
  Ref<ui::Text> highscore_text;
  Ref<WaveManager> wave_manager;
  Ref<ShopManager> shop_manager;
  Ref<Scoreboards::ScoreboardManager> scoreboard_manager;

  // ---- Operations ---------------------------------------------------------------------------
  /// A hit that passed the shield and armour: invulnerability window, gnome dodge, sound.
  void TakeDamage(float dmg);
  /// Ends the run at the next health check, revives or not.
  void KillSelf();
  void SetMaxHP(int val);
  void SetFragmentation(int val);
  void SetAtkSpeed(float val);
  void SetDamage(float val);
  /// Drops the shield: the callers give the invulnerability timer the break leaves.
  void BreakShield(float i_window_timer_after);
  /// Each frame: clamps health, refreshes the bar, resolves a revive or the game over.
  void CheckHP();

  // Staff and hat selection.
  void SelectStaffWithIndex(int index);
  void SelectHatWithIndex(int index);
  void SelectStaff(int add);
  void SelectHat(int add);
  void ReselectStaff();
  void ReselectHat();
  bool HasSelectedStaff() const;
  bool HasSelectedHat() const;
  void UnlockSelectedStaff();
  void UnlockSelectedHat();
  bool AllStaffsUnlocked() const;
  bool AllHatsUnlocked() const;
  void EnableAllStafs();
  void EnableAllHats();
  /// The start-up import of unlock flags and the selection of index 0.
  void StaffAndHatStartUp();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  /// Rage bonuses from the health missing below half.
  void Rage();
  /// Burns every enemy near the mage every 2 seconds.
  void BurningAura();
  /// Saves the soul orbs, shows the game-over screen, stops play and removes the mage.
  void GameOver();
};

}  // namespace sw

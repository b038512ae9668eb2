/*
 * Runs each gameplay test from the same starting state and gives it the pieces to build a scene.
 * SetUp() clears process-wide state and points files at a temporary folder; a test then calls
 * Load() with a function that fills the scene, for instance through Mage() and Waves(), which
 * leave pointers in an Arena. Steps() and StepsUntil() move the game on by fixed frames, while log
 * lines collect for Count() and Containing(). TearDown() destroys the engine first and then
 * repeats the resets, so that the static pointers it clears do not lead into a dead scene.
 */
#pragma once
// Shared by the gameplay tests: class-wide state reset, a fresh data folder, the log captured,
// and builders of a small arena with real templates (the mage, enemies, shots).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/enemy_stats.h"
#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "gameplay/projectile.h"
#include "gameplay/projectile_enemy.h"
#include "gameplay/ranged_behavior.h"
#include "gameplay/wave_manager.h"
#include "input/input_manager.h"
#include "input/on_screen_stick.h"
#include "items/shop_manager.h"
#include "items/transcendence.h"
#include "model/item.h"
#include "model/option_flags.h"
#include "model/run_events.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/scene.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/progresison_manager.h"
#include "save/save_manager.h"

namespace sw::test {

namespace fs = std::filesystem;
using Core::Management::SaveManager;

// These are layer numbers, not masks; a mask is made by shifting, as Mage() does for groundLayer:
// 1u << 8 is 256.
constexpr int kGroundLayer = 8;
constexpr int kEnemyLayer = 9;
constexpr int kPlayerLayer = 10;

/// What an enemy template is made of.
struct EnemySpec {
  float max_hp = 3;
  // An interval between shots, so a smaller value means faster fire.
  float atk_speed = 2;
  float atk_damage = 1;
  float melee_atk_damage = 1;
  float projectile_speed = 1;
  int projectile_resistance = 1;
  float move_speed = 1;
  float vertical_move_speed = 1;
  float follow_distance = 4;
  float height_min = 1, height_max = 3;
  bool is_melee = false;
  bool is_cannon = false;
};

/// The arena a test builds: every part is optional.
struct Arena {
  // The pointers are borrowed from the scene and end with the engine in TearDown(). Mage() and
  // Waves() fill only the parts they make; scene, sfx, shot and soul_orb are left for the test to
  // set.
  Scene* scene = nullptr;
  AudioSource* sfx = nullptr;
  WaveManager* waves = nullptr;
  GameObject* player = nullptr;
  PlayerStats* stats = nullptr;
  PlayerController* controller = nullptr;
  OnScreenStick* move_stick = nullptr;
  OnScreenStick* aim_stick = nullptr;
  ProgresisonManager* progression = nullptr;
  GameObject* shot = nullptr;
  GameObject* enemy_shot = nullptr;
  GameObject* damage_text = nullptr;
  GameObject* soul_orb = nullptr;
  GameObject* enemy = nullptr;  // the "weak_ranged" template
};

class GameplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() replaces the six X characters in place with a unique suffix, so the string has to
    // be writable, and tests running side by side get separate folders.
    std::string tmpl = (fs::temp_directory_path() / "spellwave-gameplay-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    files::SetDataFolder(dir_);
    SaveManager::ResetState();
    Time::Reset();
    // A fixed seed gives each test the same rolls in any run order, which keeps tests of random
    // drops and criticals repeatable.
    Random::Seed(1);
    // The reset comes before the naming, or it would wipe the names given next.
    Layers::Reset();
    Layers::SetName(kGroundLayer, "Ground");
    Layers::SetName(kEnemyLayer, "Enemy");
    Layers::SetName(kPlayerLayer, "Player");
    Devices::Reset();
    InputManager::ResetClassState();
    RunEvents::ClearAll();
    // Static members outlive a scene, so a pointer or flag left by the previous test would carry
    // over into this one.
    WaveManager::Instance = nullptr;
    ShopManager::OnScreen = false;
    ShopManager::OnOpen.Clear();
    Transcendence::OnScreen = false;
    Core::OptionFlags::ParticlesActivated = false;
    Log::SetEcho(false);
    sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
      // The line is copied because a string_view does not own its text. The lambda holds this
      // fixture, so TearDown() has to remove the sink.
      log.push_back({level, std::string(line)});
    });
  }

  void TearDown() override {
    // The engine goes first, while the sink, the log and the data folder are still in place for
    // whatever its objects do on destruction; the resets below then run with no live scene.
    engine.reset();
    Log::RemoveSink(sink_);
    Log::SetEcho(true);
    RunEvents::ClearAll();
    WaveManager::Instance = nullptr;
    ShopManager::OnScreen = false;
    ShopManager::OnOpen.Clear();
    Transcendence::OnScreen = false;
    Core::OptionFlags::ParticlesActivated = false;
    InputManager::ResetClassState();
    Devices::Reset();
    Layers::Reset();
    Time::Reset();
    SaveManager::ResetState();
    files::SetDataFolder({});
    std::error_code ec;
    // This overload reports through ec instead of throwing, so a folder that cannot be removed
    // does not fail the test.
    fs::remove_all(dir_, ec);
  }

  // ---- Frames ------------------------------------------------------------------------------

  /// Loads a scene made by build.
  Scene& Load(std::function<void(Scene&)> build) {
    // The registered function keeps its own copy of build, so anything build captures by reference
    // has to live as long as the scene may be loaded again.
    engine->RegisterScene("Test", [build](Scene& s) { build(s); });
    engine->LoadScene("Test");
    return *engine->scene();
  }
  /// n frames of one physics step each (while time runs).
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(Time::kFixedDeltaTime);
  }
  /// Runs steps until done() or the limit; the number of steps taken, or -1.
  int StepsUntil(const std::function<bool()>& done, int limit) {
    // done() is asked only after a step, so a condition that already holds still costs one step
    // and returns 1; a limit of 0 or less returns -1 without running a frame.
    for (int i = 1; i <= limit; ++i) {
      Steps(1);
      if (done()) return i;
    }
    return -1;
  }

  // ---- Log -----------------------------------------------------------------------------------

  struct Line {
    LogLevel level;
    std::string text;
  };
  // Counts lines equal to the whole text, whereas Containing() accepts a match anywhere in the
  // line.
  int Count(const std::string& text) const {
    int n = 0;
    for (auto& l : log) n += l.text == text;
    return n;
  }
  std::vector<std::string> Containing(const std::string& part) const {
    std::vector<std::string> out;
    for (auto& l : log)
      if (l.text.find(part) != std::string::npos) out.push_back(l.text);
    return out;
  }

  // ---- Items ---------------------------------------------------------------------------------

  /// A staff or hat record kept for the test's lifetime.
  const Item* AddItem(ItemGroup& group, int id, int price) {
    // items_ is a deque because adding at its end leaves the existing elements where they are; the
    // groups keep raw pointers to them.
    Item& item = items_.emplace_back();
    item.item_id = id;
    item.price = price;
    item.item_icon = "icon_" + std::to_string(id);
    group._itens.push_back(&item);
    return &item;
  }
  // Casting const away is valid for items from AddItem(), which are stored in items_ as non-const
  // objects.
  Item& Mutable(const Item* item) { return const_cast<Item&>(*item); }

  fs::path DataDir() const { return dir_; }

  // ---- Builders ------------------------------------------------------------------------------

  static SpriteRenderer* Look(GameObject* g, const char* sprite) {
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    return r;
  }

  /// A solid on the ground layer, tagged "Ground".
  static GameObject* Solid(Scene& s, const char* name, Vec2 at, Vec2 size) {
    // The position is the centre of the box. No Rigidbody2D is added, so the solid stays put.
    GameObject* g = s.CreateObject(name);
    g->SetTag("Ground");
    g->SetLayer(kGroundLayer);
    g->transform().SetPosition(at);
    g->AddComponent<BoxCollider2D>()->SetSize(size);
    return g;
  }

  /// A moving trigger: a dynamic body without gravity, so it meets static ground too.
  static void TriggerBody(GameObject* g, float radius) {
    auto* body = g->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    auto* c = g->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    // A trigger reports overlaps without pushing the other body away.
    c->SetIsTrigger(true);
  }

  // Neither Mage() nor Waves() calls this; a test that needs such a shot makes the template itself
  // and assigns it where it is used.
  static GameObject* ShotTemplate(Scene& s, const char* name = "Shot") {
    GameObject* t = s.CreateTemplate(name);
    t->SetTag("Projectile");
    TriggerBody(t, 0.1f);
    t->AddComponent<Projectile>();
    Look(t, "shot");
    return t;
  }

  static GameObject* EnemyShotTemplate(Scene& s) {
    GameObject* t = s.CreateTemplate("EnemyShot");
    t->SetTag("ProjectileEnemy");
    TriggerBody(t, 0.1f);
    t->AddComponent<ProjectileEnemy>()->projectile_duration = 5;
    Look(t, "enemy_shot");
    return t;
  }

  static GameObject* DamageTextTemplate(Scene& s) {
    // EnemyTest::Numbers() finds the copies by this name.
    GameObject* t = s.CreateTemplate("DamageText");
    t->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    t->AddComponent<WorldText>();
    return t;
  }

  static GameObject* EnemyTemplate(Scene& s, const std::string& name, const EnemySpec& spec,
                                   GameObject* enemy_shot, GameObject* damage_text) {
    GameObject* t = s.CreateTemplate(name);
    t->SetTag("Enemy");
    auto* body = t->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetFreezeRotation(true);
    t->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
    auto* e = t->AddComponent<EnemyStats>();
    // Both start equal here; a test that changes only max_hp on the template leaves hp at the old
    // value until a copy starts.
    e->max_hp = e->hp = spec.max_hp;
    e->atk_speed = spec.atk_speed;
    e->atk_damage = spec.atk_damage;
    e->melee_atk_damage = spec.melee_atk_damage;
    e->projectile_speed = spec.projectile_speed;
    e->projectile_resistance = spec.projectile_resistance;
    e->damage_text = damage_text;
    auto* r = t->AddComponent<RangedBehavior>();
    r->move_speed = spec.move_speed;
    r->vertical_move_speed = spec.vertical_move_speed;
    r->follow_distance = spec.follow_distance;
    r->enemy_height_min = spec.height_min;
    r->enemy_height_max = spec.height_max;
    r->is_melee = spec.is_melee;
    r->is_cannon = spec.is_cannon;
    r->projectile = enemy_shot;
    Look(t, "enemy");
    return t;
  }

  /// The sound object every component plays its one-shots on.
  static AudioSource* Sfx(Scene& s) { return s.CreateObject("SFX")->AddComponent<AudioSource>(); }

  /// The mage, standing on a floor whose top is at y = -4. With a controller it gets the staff,
  /// its tip, the aim line and both sticks.
  static void Mage(Scene& s, Arena& a, bool with_controller) {
    // Centre -4.5 plus half the height of 1 puts the top at -4; the mage's box, 1 high and centred
    // at -3.5, has its lower edge there.
    Solid(s, "Floor", {0, -4.5f}, {20, 1});
    GameObject* p = s.CreateObject("Player");
    p->SetTag("Player");
    p->SetLayer(kPlayerLayer);
    p->transform().SetPosition(Vec2{0, -3.5f});
    auto* body = p->AddComponent<Rigidbody2D>();
    body->SetFreezeRotation(true);
    p->AddComponent<BoxCollider2D>()->SetSize({0.6f, 1.0f});
    a.player = p;
    a.stats = p->AddComponent<PlayerStats>();
    a.stats->player_graph = Look(p, "mage");
    a.stats->i_window = 0.5f;
    GameObject* shield = s.CreateObject("Shield", p);
    a.stats->shield_sprite = Look(shield, "shield");
    a.stats->audio_source = p->AddComponent<AudioSource>();
    // Without a controller, the controller and stick pointers in the arena stay as they were, null
    // by default.
    if (!with_controller) return;
    a.controller = p->AddComponent<PlayerController>();
    GameObject* staff = s.CreateObject("Staff", p);
    staff->transform().SetLocalPosition({0.3f, 0.2f, 0});
    GameObject* tip = s.CreateObject("StaffPoint", staff);
    // This is relative to the staff, so with nothing rotated the tip is (0.7, 0.2) from the
    // player, or (0.7, -3.3) in the scene.
    tip->transform().SetLocalPosition({0.4f, 0, 0});
    GameObject* aim = s.CreateObject("StaffAim", p);
    aim->AddComponent<LineRenderer>();
    GameObject* aim_point = s.CreateObject("StaffAimPoint");
    a.controller->staff_obj = staff;
    a.controller->staff_point = tip;
    a.controller->staff_aim = aim;
    a.controller->staff_aim_point = aim_point;
    // Taken from the player's centre, both points lie on the lower edge of the box, at y = -4 in
    // the scene, where a radius of 0.1 reaches into the floor.
    a.controller->isGroundedChecker = {-0.25f, -0.5f};
    a.controller->isGroundedChecker2 = {0.25f, -0.5f};
    a.controller->checkGroundRadius = 0.1f;
    a.controller->groundLayer = 1u << kGroundLayer;
    a.controller->audio_source = a.stats->audio_source.get();
    a.controller->walk_audio = s.CreateObject("WalkAudio", p);
    a.controller->autoattack_icon = s.CreateObject("AutoAttackIcon");
    a.move_stick = s.CreateObject("MoveStick")->AddComponent<OnScreenStick>();
    a.move_stick->role = OnScreenStick::Role::Movement;
    a.aim_stick = s.CreateObject("AimStick")->AddComponent<OnScreenStick>();
    a.aim_stick->role = OnScreenStick::Role::Aim;
    a.controller->joy_stick = a.move_stick;
    a.controller->aim_stick = a.aim_stick;
  }

  /// The wave cycle with the shop and progression objects it finds, and the enemy templates:
  /// every ranged template is an enemy named after its field; the bosses likewise.
  static void Waves(Scene& s, Arena& a, const EnemySpec& spec = {}) {
    GameObject* shop = s.CreateObject("Shop");
    shop->SetTag("ShopManager");
    shop->AddComponent<ShopManager>();
    a.progression = s.CreateObject("ProgressionManager")->AddComponent<ProgresisonManager>();
    GameObject* w = s.CreateObject("WaveManager");
    w->SetTag("WaveManager");
    a.waves = w->AddComponent<WaveManager>();
    a.waves->pause_screen = s.CreateObject("PauseScreen");
    a.waves->options_screen = s.CreateObject("OptionsScreen");
    a.waves->options_screen->SetActive(false);
    a.waves->boss_ui = s.CreateObject("BossUi");
    a.waves->boss_hp_ui = a.waves->boss_ui->AddComponent<ui::Slider>();
    a.waves->boss_name_ui = s.CreateObject("BossName")->AddComponent<ui::Text>();
    a.waves->wave_number_text = s.CreateObject("WaveNumber")->AddComponent<ui::Text>();
    a.waves->shop_audio = s.CreateObject("ShopAudio");
    // A test may put its own templates in the arena before calling; only missing ones are made.
    // They have to exist before the enemies below, which are given pointers to them.
    if (!a.enemy_shot) a.enemy_shot = EnemyShotTemplate(s);
    if (!a.damage_text) a.damage_text = DamageTextTemplate(s);
    // Pointers to members let one loop fill the 15 template fields. This list and names run in
    // parallel: entry i of one belongs to entry i of the other, and a field added without a name
    // would make the loop read past the end of names.
    GameObject* WaveManager::*fields[] = {&WaveManager::weak_ranged,
                                          &WaveManager::medium_ranged,
                                          &WaveManager::strong_ranged,
                                          &WaveManager::cannon,
                                          &WaveManager::weak_ranged_plus,
                                          &WaveManager::medium_ranged_plus,
                                          &WaveManager::strong_ranged_plus,
                                          &WaveManager::cannon_plus,
                                          &WaveManager::weak_ranged_plus_plus,
                                          &WaveManager::medium_ranged_plus_plus,
                                          &WaveManager::strong_ranged_plus_plus,
                                          &WaveManager::cannon_plus_plus,
                                          &WaveManager::weak_ranged_end,
                                          &WaveManager::boss_1,
                                          &WaveManager::boss_2};
    const char* names[] = {"weak_ranged",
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
                           "weak_ranged_end",
                           "boss_1",
                           "boss_2"};
    // One spec serves all of them, so the bosses too get its health, 3 by default.
    for (size_t i = 0; i < std::size(fields); ++i)
      a.waves->*fields[i] = EnemyTemplate(s, names[i], spec, a.enemy_shot, a.damage_text);
    // This is an alias, not a copy: changes made through a.enemy also change the wave manager's
    // own weak_ranged template.
    a.enemy = a.waves->weak_ranged;
  }

  // Created with the fixture object, so it already exists when SetUp() runs its resets.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<Line> log;

 private:
  fs::path dir_;
  int sink_ = 0;
  std::deque<Item> items_;
};

}  // namespace sw::test

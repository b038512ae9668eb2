#pragma once
// Shared by the effect tests: a fresh engine and class-wide state, a scene the test builds with
// the mage (its stat block and controller), the "SFX" source, a wave cycle that is only read,
// and helpers for enemies and physics steps.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "gameplay/enemy_stats.h"
#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "gameplay/wave_manager.h"
#include "input/input_manager.h"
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
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "save/save_manager.h"

namespace sw::test {

namespace fs = std::filesystem;

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "spellwave-effects-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    files::SetDataFolder(dir);
    Core::Management::SaveManager::ResetState();
    Time::Reset();
    Random::Seed(7);
    Layers::Reset();
    Devices::Reset();
    InputManager::ResetClassState();
    RunEvents::ClearAll();
    WaveManager::Instance = nullptr;
    Core::OptionFlags::ParticlesActivated = true;
    Log::SetEcho(false);
  }
  void TearDown() override {
    engine.reset();
    RunEvents::ClearAll();
    WaveManager::Instance = nullptr;
    Core::OptionFlags::ParticlesActivated = false;
    InputManager::ResetClassState();
    Log::SetEcho(true);
    Core::Management::SaveManager::ResetState();
    files::SetDataFolder({});
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  /// Builds the scene: "SFX", a wave cycle object kept hidden (only its counters are read), the
  /// mage named and tagged "Player" at `mage_at` with a kinematic body and a box, then `build`.
  void Load(std::function<void(Scene&)> build = nullptr, Vec2 mage_at = {0, 0}) {
    engine->RegisterScene("Test", [this, build, mage_at](Scene& s) {
      s.CreateObject("SFX")->AddComponent<AudioSource>();
      GameObject* w = s.CreateObject("WaveManager");
      w->SetActive(false);
      waves = w->AddComponent<WaveManager>();
      WaveManager::Instance = waves;

      GameObject* mage = s.CreateObject("Player");
      mage->SetTag("Player");
      mage->transform().SetPosition(mage_at);
      auto* body = mage->AddComponent<Rigidbody2D>();
      body->SetBodyType(BodyType::Kinematic);
      mage->AddComponent<BoxCollider2D>()->SetSize({0.6f, 1});
      player = mage->AddComponent<PlayerStats>();
      player->i_window_timer = 10;  // not within a hit's invulnerability at the start
      controller = mage->AddComponent<PlayerController>();
      controller->SetEnabled(false);  // its fields are read; nobody steers the mage
      controller->staff_point = s.CreateObject("Staff tip", mage);
      if (build) build(s);
    });
    engine->LoadScene("Test");
    Frame();
  }
  Scene& scene() { return *engine->scene(); }

  /// A frame of exactly one physics step.
  void Frame() { engine->Frame(Time::fixedDeltaTime()); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Steps until `done` holds, at most `limit` steps; whether it did.
  bool StepUntil(const std::function<bool()>& done, int limit = 500) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
    return done();
  }

  /// A live enemy tagged "Enemy" with a dynamic, weightless body and a box.
  EnemyStats* Enemy(Scene& s, Vec2 at, float hp = 100, const std::string& name = "Enemy") {
    GameObject* g = s.CreateObject(name);
    g->SetTag("Enemy");
    g->transform().SetPosition(at);
    auto* body = g->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    g->AddComponent<BoxCollider2D>();
    g->AddComponent<SpriteRenderer>();
    auto* stats = g->AddComponent<EnemyStats>();
    stats->max_hp = hp;
    return stats;
  }
  int Count(const std::string& name) {
    int n = 0;
    for (auto& o : scene().objects()) n += o->name == name && !o->isDestroying();
    return n;
  }
  GameObject* Find(const std::string& name) {
    for (auto& o : scene().objects())
      if (o->name == name && !o->isDestroying()) return o.get();
    return nullptr;
  }

  fs::path dir;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  WaveManager* waves = nullptr;
  PlayerStats* player = nullptr;
  PlayerController* controller = nullptr;
};

}  // namespace sw::test

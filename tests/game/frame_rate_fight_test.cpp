// The real scene's first wave, played by the built-in player, at several frame rates: the fight
// is the physics steps', so every rate gives the same hits, kills and wave end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "game/autoplay.h"
#include "game/options.h"
#include "game/sample_scene.h"
#include "gameplay/wave_manager.h"
#include "input/input_manager.h"
#include "input/input_system.h"
#include "items/shop_manager.h"
#include "items/transcendence.h"
#include "model/run_events.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_backend.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/devices/scripted_devices.h"
#include "platform/files/files.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/physics/layers.h"
#include "platform/scene/scene.h"
#include "save/save_manager.h"

namespace sw::game {
namespace {

// What a fight did, each entry with its step counted from the wave's start.
struct FightLog {
  std::vector<std::string> hits, kills;
  long wave_end = -1;
};

class FrameRateFight : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / "spellwave-frame-rate-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    Log::SetEcho(false);
  }
  void TearDown() override {
    Log::SetEcho(true);
    files::SetDataFolder({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  /// Wave 1 from a fresh store and the same seed, every frame `dt` seconds long.
  FightLog PlayWaveOne(float dt, int run) {
    const std::filesystem::path folder = dir_ / std::to_string(run);
    std::filesystem::create_directories(folder);
    files::SetDataFolder(folder);
    Core::Management::SaveManager::ResetState();
    content::RegisterContent();
    Localization::Init({});
    Time::Reset();
    Random::Seed(11);
    Layers::Reset();
    Devices::Reset();
    InputManager::ResetClassState();
    RunEvents::ClearAll();
    ShopManager::OnScreen = false;
    ShopManager::OnOpen.Clear();
    Transcendence::OnScreen = false;
    WaveManager::Instance = nullptr;
    SetSampleSceneSettings({});

    FightLog log;
    long start = -1;
    RunEvents::WaveStarted.AddCallback([&](int, int) { start = Time::stepCount(); });
    RunEvents::EnemyDamaged.AddCallback([&](GameObject* enemy, float dealt, float) {
      log.hits.push_back(std::to_string(Time::stepCount() - start) + " " + enemy->name + " " +
                         std::to_string(dealt));
    });
    RunEvents::EnemyKilled.AddCallback([&](GameObject* enemy) {
      log.kills.push_back(std::to_string(Time::stepCount() - start) + " " + enemy->name);
    });
    RunEvents::WaveEnded.AddCallback([&](int) { log.wave_end = Time::stepCount() - start; });
    {
      Engine engine;
      ScriptedDevices devices;
      Audio::UseBackend(std::make_unique<NullAudioBackend>());
      Audio::Install(engine);
      devices.Install(engine);
      InputSystem::Install(engine);
      engine.RegisterScene(kSampleScene, static_cast<void (*)(Scene&)>(BuildSampleScene));
      engine.RegisterScene("Empty", [](Scene&) {});
      engine.LoadScene(kSampleScene);
      Autoplay bot(engine, Autoplay::Settings{5, 1, AutoplayPolicy::Simple});
      devices.SetFeeder([&bot](long frame) { return bot.Feed(frame); });
      // A minute of game time is far more than the wave takes at any of these rates.
      const int frames = static_cast<int>(60.0f / dt);
      for (int i = 0; i < frames && log.wave_end < 0; ++i) engine.Frame(dt);
      devices.SetFeeder(nullptr);
      InputSystem::Uninstall(engine);
      devices.Uninstall();
      engine.LoadScene("Empty");
      Audio::Close();
    }
    RunEvents::ClearAll();
    ShopManager::OnOpen.Clear();
    WaveManager::Instance = nullptr;
    Core::Management::SaveManager::ResetState();
    return log;
  }

  std::filesystem::path dir_;
};

TEST_F(FrameRateFight, WaveOneHasTheSameHitsKillsAndEndAtAnyFrameRate) {
  struct Rate {
    const char* name;
    float dt;
  };
  // One, two and five physics steps a frame; then frames shorter than a step, and frames that
  // hold one or two steps by turns.
  const Rate rates[] = {{"1 step", 0.02f},   {"2 steps", 0.04f},      {"5 steps", 0.1f},
                        {"144 fps", 1 / 144.0f}, {"30 fps", 1 / 30.0f}};
  std::vector<FightLog> logs;
  int run = 0;
  for (const Rate& r : rates) logs.push_back(PlayWaveOne(r.dt, run++));
  const FightLog& base = logs[0];
  ASSERT_GT(base.wave_end, 0) << "the wave ended";
  ASSERT_FALSE(base.kills.empty());
  for (size_t i = 1; i < logs.size(); ++i) {
    EXPECT_EQ(logs[i].wave_end, base.wave_end) << rates[i].name;
    EXPECT_EQ(logs[i].kills, base.kills) << rates[i].name;
    EXPECT_EQ(logs[i].hits, base.hits) << rates[i].name;
  }
}

}  // namespace
}  // namespace sw::game

#pragma once
// A headless run of the game scene for the benchmarks: the engine with the scripted devices,
// the built-in player feeding them, the null audio backend and no drawing, and the run's
// events recorded; the same parts the program puts together for --headless --autoplay.
#include <memory>
#include <optional>

#include "content/content.h"
#include "game/autoplay.h"
#include "game/run_recorder.h"
#include "game/sample_scene.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "input/input_system.h"
#include "items/shop_manager.h"
#include "items/transcendence.h"
#include "model/run_events.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_backend.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/devices/scripted_devices.h"
#include "platform/files/files.h"
#include "platform/localization/localization.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene.h"
#include "progression/scoreboard_manager.h"
#include "save/save_manager.h"

namespace sw::bench {

struct HeadlessRun {
  /// A run of `seed` from wave `first` (the mage invulnerable when asked) in a fresh data folder
  /// under `data_dir`, stopping once wave `last` ends.
  HeadlessRun(uint64_t seed, int first, std::optional<int> last, bool invulnerable,
              const std::filesystem::path& data_dir) {
    files::SetDataFolder(data_dir);
    Core::Management::SaveManager::ResetState();
    content::RegisterContent();
    Localization::Init({});
    Time::Reset();
    Random::Seed(seed);
    RunEvents::ClearAll();
    ShopManager::OnScreen = false;
    ShopManager::OnOpen.Clear();
    Transcendence::OnScreen = false;
    WaveManager::Instance = nullptr;
    Audio::UseBackend(std::make_unique<NullAudioBackend>());
    Audio::Install(engine);
    devices.Install(engine);
    InputSystem::Install(engine);
    game::SetSampleSceneSettings({.invulnerable = invulnerable});
    engine.RegisterScene(game::kSampleScene, static_cast<void (*)(Scene&)>(game::BuildSampleScene));
    engine.RegisterScene("Empty", [](Scene&) {});
    engine.record_perf = true;
    recorder = std::make_unique<game::RunRecorder>(last);
    engine.LoadScene(game::kSampleScene);
    Scoreboards::ScoreboardManager::Init();
    if (first > 1)
      if (WaveManager* waves = gameplay::Live(WaveManager::Instance)) waves->SetWave(first - 1);
    bot = std::make_unique<game::Autoplay>(engine, game::Autoplay::Settings{seed, first});
    devices.SetFeeder([this](long frame) { return bot->Feed(frame); });
  }
  ~HeadlessRun() {
    devices.SetFeeder(nullptr);
    InputSystem::Uninstall(engine);
    devices.Uninstall();
    engine.LoadScene("Empty");
    Audio::Close();
    recorder.reset();
    RunEvents::ClearAll();
    files::SetDataFolder({});
  }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  /// Frames of 1/60 s until the run ends or `max_frames` have gone by; the frames run.
  long Run(long max_frames) {
    long n = 0;
    while (n < max_frames && recorder->ended().empty()) {
      engine.Frame(1.0f / 60.0f);
      ++n;
    }
    return n;
  }

  Engine engine;
  ScriptedDevices devices;
  std::unique_ptr<game::RunRecorder> recorder;
  std::unique_ptr<game::Autoplay> bot;
};

}  // namespace sw::bench

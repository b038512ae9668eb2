#pragma once
// The game scene "SampleScene" built from the shipped data, in a fresh data folder with fresh
// class-wide state; device changes happen at the frame's poll, as a player's would.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "content/content.h"
#include "game/options.h"
#include "game/sample_scene.h"
#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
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
#include "platform/files/files.h"
#include "platform/localization/localization.h"
#include "platform/loop/engine.h"
#include "platform/physics/layers.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/press_guard.h"
#include "platform/ui/rect_transform.h"
#include "progression/scoreboard_manager.h"
#include "save/save_manager.h"

namespace sw::test {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "spellwave-scene-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    files::SetDataFolder(dir_);
    Core::Management::SaveManager::ResetState();
    // The board lives for the process: a fresh one from this test's empty store, as at start-up.
    Scoreboards::ScoreboardManager::Init();
    content::RegisterContent();
    Time::Reset();
    Random::Seed(7);
    Layers::Reset();
    Devices::Reset();
    InputManager::ResetClassState();
    Localization::Reset();
    RunEvents::ClearAll();
    ShopManager::OnScreen = false;
    ShopManager::OnOpen.Clear();
    Transcendence::OnScreen = false;
    Core::Options::ParticlesActivated = false;
    Core::Options::ResetAccessibility();
    WaveManager::Instance = nullptr;
    game::SetSampleSceneSettings({});
    auto audio = std::make_unique<NullAudioBackend>();
    audio->RecordRequests(true);
    audio_ = audio.get();
    Audio::UseBackend(std::move(audio));
    Audio::Install(*engine);
    InputSystem::Install(*engine);
    engine->AddHook(Engine::Phase::Poll, [this] {
      Devices::BeginFrame();
      if (at_poll) at_poll();
      at_poll = nullptr;
    });
  }
  void TearDown() override {
    InputSystem::Uninstall(*engine);
    engine.reset();
    Audio::Close();
    RunEvents::ClearAll();
    ShopManager::OnOpen.Clear();
    ShopManager::OnScreen = false;
    Transcendence::OnScreen = false;
    Core::Options::ResetAccessibility();
    WaveManager::Instance = nullptr;
    game::SetSampleSceneSettings({});
    Devices::Reset();
    Localization::Reset();
    Time::Reset();
    Layers::Reset();
    Core::Management::SaveManager::ResetState();
    files::SetDataFolder({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 public:
  /// Builds the scene from the shipped data and runs its first frame.
  void Load() {
    const game::TuningLoad& tuning = game::SceneTuning();
    ASSERT_TRUE(tuning.ok()) << tuning.error;
    engine->RegisterScene(game::kSampleScene, [&tuning](Scene& s) {
      std::string error;
      EXPECT_TRUE(game::BuildSampleScene(s, *tuning.tuning, error)) << error;
    });
    engine->LoadScene(game::kSampleScene);
    Frames(1);
  }

  Scene& scene() { return *engine->scene(); }
  WaveManager& waves() { return *WaveManager::Instance; }
  PlayerStats* mage() { return gameplay::FindByName<PlayerStats>(&scene(), "Player"); }
  GameObject* Find(const std::string& name) { return scene().Find(name); }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
  }
  /// One frame with a device change at its poll.
  void Frame(std::function<void()> change) {
    at_poll = std::move(change);
    Frames(1);
  }
  void Key(const char* key) {
    Frame([key] { Devices::SetKey(key, true); });
    Frame([key] { Devices::SetKey(key, false); });
  }
  /// Runs frames until a press of any control reaches `g` (the guard of its panel is over).
  void Settle(GameObject* g) {
    for (int i = 0; i < 120 && !ui::PressGuard::Settled(g); ++i) Frames(1);
    ASSERT_TRUE(ui::PressGuard::Settled(g));
  }
  /// The centre of an interface object in screen pixels.
  Vec2 ScreenCentre(GameObject* g) {
    Rect r = g->GetComponent<ui::RectTransform>()->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  void Click(GameObject* g) {
    Vec2 at = ScreenCentre(g);
    Frame([at] { Devices::MoveMouse(at); });
    Frame([] { Devices::SetMouseButton(MouseButton::Left, true); });
    Frame([] { Devices::SetMouseButton(MouseButton::Left, false); });
  }
  /// Presses the start control with the keyboard (it holds the selection when the scene opens).
  void StartRun() {
    Key("enter");
    Frames(1);
  }

  /// How many times a clip was started (sound effects and music alike).
  int Heard(const std::string& clip) const {
    int n = 0;
    for (const auto& r : audio_->requests())
      n += r.kind == NullAudioBackend::Request::kStart && r.clip == clip;
    return n;
  }

  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::function<void()> at_poll;

 private:
  NullAudioBackend* audio_ = nullptr;
  std::filesystem::path dir_;
};

}  // namespace sw::test

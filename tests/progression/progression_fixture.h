/*
 * Gives each test a temporary data folder and an engine of its own, and resets the class-wide
 * state before and after it. A test stores its values first and then calls Load, which creates the
 * event system and canvas before the test's own objects. Time moves only through Frame, in steps
 * of 1/60 second. Log lines are gathered throughout, so a test can also prove that nothing was
 * reported.
 */
#pragma once
// Shared by the progression tests: a fresh data folder and store, class-wide state reset, an
// engine whose scene the test builds, device changes injected at the poll, and the log lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/wave_manager.h"
#include "input/input_manager.h"
#include "model/option_flags.h"
#include "model/run_events.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/physics/layers.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "progression/scoreboard_manager.h"
#include "save/save_manager.h"

namespace sw::test {

namespace fs = std::filesystem;
using Core::Management::SaveManager;

class ProgressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the six X in place, so it needs a string it may change.
    std::string tmpl = (fs::temp_directory_path() / "spellwave-progression-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    files::SetDataFolder(dir);
    SaveManager::ResetState();
    Time::Reset();
    Random::Seed(1);
    Layers::Reset();
    Devices::Reset();
    InputManager::ResetClassState();
    Localization::Reset();
    RunEvents::ClearAll();
    WaveManager::Instance = nullptr;
    Core::OptionFlags::ParticlesActivated = false;
    Log::SetEcho(false);
    // A warning goes into both lists, so the size of lines counts warnings too.
    sink = Log::AddSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) warnings.emplace_back(line);
      lines.emplace_back(line);
    });
    // BeginFrame comes first so that the injected changes belong to the new frame; they are
    // cleared after use and run once.
    engine->AddHook(Engine::Phase::Poll, [this] {
      Devices::BeginFrame();
      if (changes) changes();
      changes = nullptr;
    });
  }

 public:
  void TearDown() override {
    // The engine goes first, while the log sink and data folder its objects may still use are
    // there.
    engine.reset();
    Log::RemoveSink(sink);
    Log::SetEcho(true);
    WaveManager::Instance = nullptr;
    Core::OptionFlags::ParticlesActivated = false;
    InputManager::ResetClassState();
    Devices::Reset();
    Localization::Reset();
    SaveManager::ResetState();
    files::SetDataFolder({});
    // With an error code remove_all reports failure without throwing, so a leftover folder does
    // not fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  /// Registers `build` under `name` (with an event system and a canvas first) and loads it.
  Scene& Load(std::function<void(Scene&)> build, const std::string& name = "Test") {
    // Captures build by copy, since the scene can be built again after Load has returned.
    engine->RegisterScene(name, [this, build](Scene& s) {
      ++builds;
      events = s.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
      canvas = s.CreateObject("Canvas");
      canvas->AddComponent<ui::Canvas>();
      if (build) build(s);
    });
    engine->LoadScene(name);
    return *engine->scene();
  }
  Scene& scene() { return *engine->scene(); }
  void Frame(std::function<void()> at_poll = {}) {
    changes = std::move(at_poll);
    engine->Frame(1.0f / 60.0f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  /// Writes the previous save file: the root's children hold plain texts, one a key.
  void WritePrevious(const std::vector<std::pair<std::string, std::string>>& values) {
    // Keys and values are written unescaped, so they must not contain characters such as < or &.
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Slot_0>\n";
    for (auto& [k, v] : values) xml += "  <" + k + ">" + v + "</" + k + ">\n";
    xml += "</Slot_0>\n";
    ASSERT_TRUE(files::WriteFileAtomic(PreviousFile(), xml));
  }
  fs::path PreviousFile() const { return dir / "Slot_0.sav"; }
  fs::path StoreFile() const { return dir / "Preferences" / "Preferences.sav"; }
  bool Logged(const std::string& line) const {
    for (auto& l : lines)
      if (l == line) return true;
    return false;
  }

  fs::path dir;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  ui::EventSystem* events = nullptr;
  GameObject* canvas = nullptr;
  int builds = 0;
  std::function<void()> changes;
  std::vector<std::string> lines;
  std::vector<std::string> warnings;
  int sink = 0;
};

}  // namespace sw::test

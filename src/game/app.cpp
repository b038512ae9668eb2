#include "game/app.h"

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "game/command_line.h"
#include "game/demo_scene.h"
#include "game/run_report.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/files/files.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"
#include "save/save_manager.h"

namespace sw::game {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A headless run with no stop condition of its own ends after a minute of play.
constexpr long kDefaultHeadlessFrames = 3600;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

void RegisterScenes(Engine& engine) { engine.RegisterScene(kDemoScene, BuildDemoScene); }

}  // namespace

int RunApp(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.ok()) {
    std::cerr << "spellwave: " << parsed.error << "\n";
    return 2;
  }
  Options& o = parsed.options;
  if (o.help) {
    std::cout << UsageText();
    return 0;
  }
  if (o.version) {
    std::cout << "spellwave " << SPELLWAVE_VERSION << "\n";
    return 0;
  }

  if (!o.data_dir.empty()) {
    if (!files::CreateFolder(o.data_dir)) {
      std::cerr << "spellwave: cannot use the data folder " << o.data_dir << "\n";
      return 2;
    }
    files::SetDataFolder(o.data_dir);
  }
  Log::SetFile(files::DataFolder() / "spellwave.log");
  // A damaged store file would make every later write fail and lose the run's progress: it is
  // moved aside once, here, and play goes on with a fresh store.
  Core::Management::SaveManager::RecoverDamagedStore();

  if (!o.headless && !HasDisplay()) {
    std::cout << "spellwave: no display found; running headless\n";
    o.headless = true;
  }

  uint64_t seed = o.seed ? *o.seed
                         : static_cast<uint64_t>(
                               std::chrono::steady_clock::now().time_since_epoch().count());
  Random::Seed(seed);
  Time::Reset();

  Engine engine;
  engine.record_perf = !o.report.empty();
  RegisterScenes(engine);
  std::string scene = o.scene.empty() ? kDemoScene : o.scene;
  if (!engine.HasScene(scene)) {
    std::cerr << "spellwave: no scene named " << scene << "\n";
    return 2;
  }
  engine.LoadScene(scene);
  Log::Info("started scene " + scene + " with seed " + std::to_string(seed));

  RunSummary run;
  run.seed = seed;
  long limit = o.frames ? *o.frames : (o.headless ? kDefaultHeadlessFrames : -1);
  auto last = std::chrono::steady_clock::now();
  while (!engine.quitRequested() && (limit < 0 || run.frames < limit)) {
    float dt = kHeadlessFrame;
    if (!o.headless) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    engine.Frame(dt);
    ++run.frames;
  }
  run.steps = Time::stepCount();
  run.end = "frames";
  if (!o.report.empty() && !WriteRunReport(o.report, run, engine.perf())) return 1;
  Log::Info("ran " + std::to_string(run.frames) + " frames, " + std::to_string(run.steps) +
            " physics steps");
  return 0;
}

}  // namespace sw::game

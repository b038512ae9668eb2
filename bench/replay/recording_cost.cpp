// What recording a run costs a frame at wave 30: the built-in player's frames are played
// (the floor), and the same frames' device events go through the recorder (the devices'
// observer, then the frame closed and encoded at the input phase). Printed as the recorder's
// time a frame against the game's frame, held under 2 %.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "../ratio_reporter.h"
#include "headless_run.h"
#include "platform/devices/devices.h"
#include "replay/replay_recorder.h"

namespace {

constexpr int kWave = 30;
constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path Folder() {
  return std::filesystem::temp_directory_path() / "spellwave-bench-recording";
}

// The events the built-in player gives over a stretch of wave 30, frame by frame.
std::vector<std::vector<sw::DeviceEvent>>& PlayerEvents() {
  static std::vector<std::vector<sw::DeviceEvent>> frames;
  return frames;
}

void BM_GameFrame(benchmark::State& state) {
  std::filesystem::remove_all(Folder());
  sw::bench::HeadlessRun run(7, kWave, std::nullopt, true, Folder());
  auto& events = PlayerEvents();
  events.clear();
  events.emplace_back();
  sw::Devices::SetObserver([&events](const sw::DeviceEvent& e) { events.back().push_back(e); });
  for (int i = 0; i < 600; ++i) {  // into the wave, and the player's events kept for later
    run.engine.Frame(kFrame);
    events.emplace_back();
  }
  sw::Devices::SetObserver(nullptr);
  for (auto _ : state) run.engine.Frame(kFrame);
  state.counters["wave"] = run.recorder->final_wave();
}

void BM_RecorderFrame(benchmark::State& state) {
  sw::files::SetDataFolder(Folder());  // the recorder reads the store it starts from
  sw::Engine engine;
  engine.RegisterScene("Empty", [](sw::Scene&) {});
  sw::ScriptedDevices devices;
  devices.Install(engine);
  const auto& events = PlayerEvents();
  devices.SetFeeder([&events](long frame) {
    return events.empty() ? std::vector<sw::DeviceEvent>{}
                          : events[static_cast<size_t>(frame) % events.size()];
  });
  sw::replay::ReplayRecorder recorder(engine, {}, "Empty");
  engine.LoadScene("Empty");  // the run recorded begins
  recorder.Settle();
  // The empty scene's frame (time, hooks) is counted against the recorder: an upper bound.
  for (auto _ : state) {
    recorder.FrameTime(kFrame);
    engine.Frame(kFrame);
  }
  state.counters["bytes_per_frame"] =
      static_cast<double>(recorder.Finish("frames", "{}").size()) / recorder.frames();
  devices.SetFeeder(nullptr);
  sw::files::SetDataFolder({});
}

BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecorderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  sw::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("recording / a wave-30 frame", "BM_RecorderFrame", "BM_GameFrame", 0.02);
  std::filesystem::remove_all(Folder());
  benchmark::Shutdown();
}

// What verifying a day's run costs the board service: the game replays its recording headless
// as a limited child, against the run's own headless cost (the built-in player playing it,
// recording on). Runs of 25 waves (the 20 to 30 of a usual day's run). Prints verified runs a
// minute on one core and the ratio of the verification to the run (target at most 1.2).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "board/run_head.h"
#include "board/run_verifier.h"
#include "ratio_reporter.h"

namespace {

namespace fs = std::filesystem;
namespace board = sw::board;
constexpr int kWaves = 25;

fs::path Folder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("verify_cost_" + std::to_string(getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

// The run itself: the built-in player plays the day's run headless to its 25th wave.
std::string PlayRun(int seed) {
  const fs::path file = Folder() / ("run" + std::to_string(seed) + ".swreplay");
  const std::string command = std::string("'") + SPELLWAVE_PROGRAM +
                              "' --headless --autoplay --daily --waves " + std::to_string(kWaves) +
                              " --seed " + std::to_string(seed) + " --data-dir '" +
                              (Folder() / "game").string() + "' --record '" + file.string() +
                              "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// CPU seconds of this process's finished children so far.
double ChildrenCpu() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_RunHeadless(benchmark::State& state) {
  int seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(PlayRun(seed++));
}
BENCHMARK(BM_RunHeadless)->Unit(benchmark::kSecond)->UseRealTime();

void BM_VerifyRun(benchmark::State& state) {
  const board::RunVerifier verifier({board::ProbeVerifier(SPELLWAVE_PROGRAM)}, {});
  board::RunSubmission run;
  run.recording = PlayRun(1);
  std::string why;
  const auto head = board::ReadRunHead(run.recording, &why);
  if (!head) {
    state.SkipWithError(why.c_str());
    return;
  }
  run.day = board::DayText(head->utc_day);
  run.wave = kWaves;
  run.data_hash = head->data_hash;
  // The claimed game time is the run's own, read once from the game.
  const fs::path file = Folder() / "run1.swreplay";
  FILE* p = popen((std::string("'") + SPELLWAVE_PROGRAM + "' --headless --verify --replay '" +
                   file.string() + "' 2>/dev/null")
                      .c_str(),
                  "r");
  char line[2048] = {};
  const size_t n = fread(line, 1, sizeof line - 1, p);
  pclose(p);
  run.seconds = nlohmann::json::parse(std::string(line, n), nullptr, false).value("seconds", 0.0);
  const double cpu_before = ChildrenCpu();
  long verified = 0;
  for (auto _ : state) verified += verifier.Verify(run).verified ? 1 : 0;
  const double cpu = (ChildrenCpu() - cpu_before) / static_cast<double>(state.iterations());
  if (verified != static_cast<long>(state.iterations())) state.SkipWithError("a run did not verify");
  state.counters["cpu_s"] = cpu;
  state.counters["runs_per_min_per_core"] = cpu > 0 ? 60.0 / cpu : 0;
}
BENCHMARK(BM_VerifyRun)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  sw::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("verification against the run's own headless cost", "BM_VerifyRun/real_time",
                      "BM_RunHeadless/real_time", 1.2);
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return 0;
}

// The balance lab's throughput: short runs (three waves each) per minute of wall time on every
// core against one core, through the lab's own runner and the real game program. A game makes
// its art and sounds on worker threads, so one job alone would still spread over several
// cores: the one-core rate is measured with this program, and so the games it starts, held to
// a single core.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "lab/lab_runner.h"

namespace {

namespace fs = std::filesystem;

// The cores this program may use (a container or taskset may allow fewer than the machine has).
long Cores() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return std::max(1L, static_cast<long>(std::thread::hardware_concurrency()));
}

// Runs a minute for `runs` runs `jobs` at a time.
double RunsPerMinute(long runs, long jobs, const char* name) {
  sw::lab::LabOptions o;
  o.runs = runs;
  o.jobs = jobs;
  o.waves = 3;
  const fs::path out = fs::temp_directory_path() / name;
  fs::create_directories(out);
  sw::lab::LabRunner runner(o, {}, SPELLWAVE_GAME_PROGRAM, out / "runs.jsonl");
  sw::lab::LabOutcome outcome;
  std::string error;
  const auto start = std::chrono::steady_clock::now();
  const bool ok = runner.Run(outcome, nullptr, error);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove_all(out);
  if (!ok || !outcome.failures.empty() || wall <= 0) {
    std::fprintf(stderr, "lab runs failed: %s\n", ok ? "a run failed" : error.c_str());
    return 0;
  }
  return static_cast<double>(outcome.reports.size()) / wall * 60;
}

double one_core = 0, all_cores = 0;

// For its lifetime, this program and every process it starts run on one core only.
class OneCore {
 public:
  OneCore() {
    held_ = sched_getaffinity(0, sizeof before_, &before_) == 0;
    if (!held_) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &before_)) {
        CPU_SET(cpu, &one);
        break;
      }
    held_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~OneCore() {
    if (held_) sched_setaffinity(0, sizeof before_, &before_);
  }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;
  bool held() const { return held_; }

 private:
  cpu_set_t before_{};
  bool held_ = false;
};

void BM_OneCore(benchmark::State& state) {
  OneCore pinned;
  if (!pinned.held()) state.SkipWithError("cannot hold the process to one core");
  for (auto _ : state) one_core = RunsPerMinute(3, 1, "spellwave-bench-lab-1");
  state.counters["runs_per_minute"] = one_core;
}

void BM_AllCores(benchmark::State& state) {
  for (auto _ : state) all_cores = RunsPerMinute(3 * Cores(), Cores(), "spellwave-bench-lab-n");
  state.counters["runs_per_minute"] = all_cores;
}

BENCHMARK(BM_OneCore)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_AllCores)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The floor is one core's rate, measured just before; every core should give at least half
  // of their number's worth (the machine's other work and the runs' start-up take the rest).
  const double target = std::max(1.0, Cores() / 2.0);
  if (one_core > 0) {
    const double ratio = all_cores / one_core;
    std::printf(
        "runs a minute (3 waves each): %ld cores %.1f, one core %.1f: ratio %.2f (target "
        ">= %.1f) %s\n",
        Cores(), all_cores, one_core, ratio, target, ratio >= target ? "ok" : "UNDER TARGET");
  }
  benchmark::Shutdown();
  return 0;
}

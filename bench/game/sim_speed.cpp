// How fast the game runs headless: waves 1 to 30 played by the built-in player (the mage
// invulnerable, so every run gets there), no drawing, game seconds per wall second on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "headless_run.h"

namespace {

constexpr double kTarget = 200;  // game seconds a wall second

void BM_WavesOneToThirty(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "spellwave-bench-sim-speed";
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    sw::bench::HeadlessRun run(7, 1, 30, true, dir);
    const auto start = std::chrono::steady_clock::now();
    const long frames = run.Run(2000000);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double game = sw::Time::time();
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["game_s"] = game;
    state.counters["game_s_per_wall_s"] = game / wall;
    std::printf(
        "waves 1 to %d: %.0f s of game time in %.2f s: %.0f game seconds a second (target "
        ">= %.0f) %s\n",
        run.recorder->final_wave(), game, wall, game / wall, kTarget,
        game / wall >= kTarget ? "ok" : "UNDER TARGET");
  }
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_WavesOneToThirty)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

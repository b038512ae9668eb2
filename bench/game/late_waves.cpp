// Waves 95 to 100, the game at its busiest: played headless by the built-in player with its
// late kit (the thunder staff), the mage invulnerable and given the build of a run that got
// this far (damage, thunder from the sky and its black holes, will-o'-wisps, fragments, the
// burning aura), so the waves end and every summon and area effect is at work. Reports the step
// and frame percentiles and the peak number of bodies; the 99th-percentile frame (logic and
// physics, no drawing) is held against a quarter of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "effects/willo_wsip.h"
#include "gameplay/player_stats.h"
#include "headless_run.h"

namespace {

constexpr int kFirst = 95, kLast = 100;
constexpr double kFrameBudgetUs = 16667.0 * 0.25;

// What 94 shops and their transcendences would have left a strong run with.
void VeteranBuild(sw::Scene& s) {
  auto* mage = sw::gameplay::FindByName<sw::PlayerStats>(&s, "Player");
  if (!mage) return;
  mage->atk_damage = 4000;
  mage->critical_chance = 40;
  mage->critical_multiplier = 3;
  mage->thunder_projs = 8;
  mage->thundergod = true;
  mage->white_dwarf = true;
  mage->proj_fragments = 4;
  mage->proj_hits = 6;
  mage->projectile_acceleration = 3;
  mage->burning_man = true;
  mage->body_damage = 3000;
  mage->wound_lvl = 4;
  for (int i = 1; i <= 3; ++i) {
    sw::GameObject* wisp = s.Instantiate(mage->willowisp, mage->transform().position(), 0);
    if (auto* w = wisp->GetComponent<sw::WilloWsip>()) w->willo_number = i;
  }
  mage->willo_lvl = 3;
}

void BM_LateWaves(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "spellwave-bench-late-waves";
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    sw::bench::HeadlessRun run(7, kFirst, kLast, true, dir);
    run.engine.Frame(1.0f / 60.0f);
    VeteranBuild(*run.engine.scene());
    const long frames = run.Run(state.max_iterations > 1 ? 30000 : 200000);
    const auto& perf = run.engine.perf();
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["waves_done"] = run.recorder->ended() == "waves" ? 1 : 0;
    state.counters["final_wave"] = run.recorder->final_wave();
    state.counters["step_us_p50"] = perf.step_us.Percentile(50);
    state.counters["step_us_p99"] = perf.step_us.Percentile(99);
    state.counters["frame_us_p50"] = perf.frame_us.Percentile(50);
    state.counters["frame_us_p99"] = perf.frame_us.Percentile(99);
    state.counters["peak_bodies"] = perf.peak_bodies;
    std::printf(
        "waves %d to %d: %ld frames, ended %s at wave %d; step p50 %.0f us p99 %.0f us; frame p50 "
        "%.0f us p99 %.0f us; peak bodies %d\n",
        kFirst, kLast, frames,
        run.recorder->ended().empty() ? "not" : run.recorder->ended().c_str(),
        run.recorder->final_wave(), perf.step_us.Percentile(50), perf.step_us.Percentile(99),
        perf.frame_us.Percentile(50), perf.frame_us.Percentile(99), perf.peak_bodies);
    const double ratio = perf.frame_us.Percentile(99) / kFrameBudgetUs;
    std::printf("99th-percentile frame / a quarter of 16.7 ms = %.3f (target <= 1.00) %s\n", ratio,
                ratio <= 1 ? "ok" : "OVER TARGET");
  }
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_LateWaves)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

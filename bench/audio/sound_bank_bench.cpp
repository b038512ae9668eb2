// How long the whole sound bank takes to synthesise: every effect and every music track.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "content/content.h"
#include "platform/audio/sound_bank.h"

namespace {

void BM_RenderAllEffects(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& n : sw::SoundBank::Names())
      if (n.find("Music") == std::string::npos) benchmark::DoNotOptimize(sw::SoundBank::Render(n));
}
BENCHMARK(BM_RenderAllEffects)->Unit(benchmark::kMicrosecond);

void BM_RenderAllMusic(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& n : sw::SoundBank::Names())
      if (n.find("Music") != std::string::npos) benchmark::DoNotOptimize(sw::SoundBank::Render(n));
}
BENCHMARK(BM_RenderAllMusic)->Unit(benchmark::kMicrosecond);

// The floor: copying as many samples as the bank holds, so the ratio says what synthesis costs.
void BM_CopyFloor(benchmark::State& state) {
  size_t total = 0;
  for (const std::string& n : sw::SoundBank::Names()) total += sw::SoundBank::Render(n).size();
  std::vector<int16_t> src(total, 1), dst(total);
  for (auto _ : state) {
    std::copy(src.begin(), src.end(), dst.begin());
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  sw::content::RegisterContent();
  // The start-up cost as the game pays it: one pass over the whole bank, cold.
  auto t0 = std::chrono::steady_clock::now();
  sw::SoundBank::GenerateAll();
  auto us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  std::printf("GenerateAll (every clip and track, one core): %lld us\n",
              static_cast<long long>(us));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The scene's lookups in a late wave (wave 95 played headless by the built-in player, the mage
// invulnerable, until the arena is crowded): objects by tag, the nearest enemy and components by
// type, each through the scene's kept lists against the scan of every object (a tag compare, or
// a dynamic_cast of every component) that the lists replaced. The scan is the floor here in the
// other sense: what each lookup cost before.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "../ratio_reporter.h"
#include "gameplay/nearest_enemy.h"
#include "headless_run.h"
#include "platform/ui/selectable.h"

namespace {

constexpr int kWave = 95;
constexpr long kFrames = 1800;  // 30 s of the wave

sw::Scene* g_scene = nullptr;
sw::Vec3 g_from{};

std::vector<sw::GameObject*> ScanWithTag(const sw::Scene& s, std::string_view tag) {
  std::vector<sw::GameObject*> out;
  for (auto& o : s.objects())
    if (o->tag() == tag && !o->isDestroying() && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

template <class T>
std::vector<T*> ScanOfType(const sw::Scene& s) {
  std::vector<T*> out;
  for (auto& o : s.objects())
    if (!o->isDestroying() && o->activeInHierarchy())
      for (T* t : o->GetComponents<T>()) out.push_back(t);
  return out;
}

sw::GameObject* ScanNearest(const sw::Scene& s, sw::Vec3 from) {
  sw::GameObject* best = nullptr;
  float best_distance = 0;
  for (sw::GameObject* enemy : ScanWithTag(s, "Enemy")) {
    const sw::Vec3 d = enemy->transform().position() - from;
    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    if (!best || distance < best_distance) {
      best = enemy;
      best_distance = distance;
    }
  }
  return best;
}

void BM_WithTag(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(g_scene->FindGameObjectsWithTag("Enemy"));
    benchmark::DoNotOptimize(g_scene->FindWithTag("Player"));
  }
}
void BM_WithTagScan(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScanWithTag(*g_scene, "Enemy"));
    benchmark::DoNotOptimize(ScanWithTag(*g_scene, "Player"));
  }
}
void BM_Nearest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sw::gameplay::NearestEnemy(g_scene, g_from));
}
void BM_NearestScan(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ScanNearest(*g_scene, g_from));
}
void BM_OfType(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(g_scene->FindObjectsOfType<sw::ui::Selectable>());
}
void BM_OfTypeScan(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ScanOfType<sw::ui::Selectable>(*g_scene));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto dir = std::filesystem::temp_directory_path() / "spellwave-bench-scene-lookups";
  std::filesystem::remove_all(dir);
  bool same = false;
  {
    sw::bench::HeadlessRun run(7, kWave, std::nullopt, true, dir);
    run.Run(kFrames);
    g_scene = run.engine.scene();
    if (sw::GameObject* mage = g_scene->FindWithTag("Player"))
      g_from = mage->transform().position();
    // The lists must answer as the scans do, or the times compare different work.
    same = g_scene->FindGameObjectsWithTag("Enemy") == ScanWithTag(*g_scene, "Enemy") &&
           sw::gameplay::NearestEnemy(g_scene, g_from) == ScanNearest(*g_scene, g_from) &&
           g_scene->FindObjectsOfType<sw::ui::Selectable>() ==
               ScanOfType<sw::ui::Selectable>(*g_scene);
    size_t components = 0;
    for (auto& o : g_scene->objects()) components += o->components().size();
    std::printf(
        "wave %d after %ld frames: %zu objects, %zu components, %zu enemies, %zu widgets; "
        "lists and scans agree: %s\n",
        kWave, kFrames, g_scene->objectCount(), components,
        g_scene->FindGameObjectsWithTag("Enemy").size(),
        g_scene->FindObjectsOfType<sw::ui::Selectable>().size(), same ? "yes" : "NO");

    benchmark::RegisterBenchmark("BM_WithTag", BM_WithTag)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_WithTagScan", BM_WithTagScan)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Nearest", BM_Nearest)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_NearestScan", BM_NearestScan)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_OfType", BM_OfType)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_OfTypeScan", BM_OfTypeScan)->Unit(benchmark::kMicrosecond);
    sw::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("enemies and the mage by tag: lists vs scan (us)", "BM_WithTag",
                        "BM_WithTagScan", 0.25);
    reporter.PrintRatio("nearest enemy: lists vs scan (us)", "BM_Nearest", "BM_NearestScan", 0.5);
    reporter.PrintRatio("widgets by type: lists vs scan (us)", "BM_OfType", "BM_OfTypeScan", 0.1);
    g_scene = nullptr;
  }
  std::filesystem::remove_all(dir);
  benchmark::Shutdown();
  return same ? 0 : 1;
}

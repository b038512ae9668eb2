// A trigger circle against a box, the pair a shot and an enemy make: the engine's test by the
// centre's distance against Box2D's general one (its floor and its reference answer), over the
// same placements round the box's edge. Both count the overlaps they find.
#include "platform/physics/shape_overlap.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "../ratio_reporter.h"

namespace {

struct Placements {
  b2PolygonShape box;
  b2CircleShape circle;
  b2Transform box_pose;
  std::vector<b2Transform> circle_poses;
  Placements() {
    box.SetAsBox(0.3f, 0.4f);
    circle.m_radius = 0.08f;
    box_pose = b2Transform(b2Vec2(2, 1), b2Rot(0));
    uint32_t state = 7;
    auto next = [&state] {
      state = state * 1664525u + 1013904223u;
      return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    // Where a shot's box meets the enemy's: within reach of the box's own box.
    for (int i = 0; i < 4096; ++i)
      circle_poses.emplace_back(b2Vec2(2 + (next() - 0.5f) * 0.9f, 1 + (next() - 0.5f) * 1.1f),
                                b2Rot(0));
  }
};

void BM_CircleBoxByDistance(benchmark::State& state) {
  Placements p;
  long hits = 0;
  for (auto _ : state)
    for (const b2Transform& xc : p.circle_poses)
      hits += sw::TestOverlap(&p.circle, xc, &p.box, p.box_pose);
  benchmark::DoNotOptimize(hits);
  state.counters["overlaps"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.circle_poses.size()));
}

void BM_CircleBoxGeneral(benchmark::State& state) {
  Placements p;
  long hits = 0;
  for (auto _ : state)
    for (const b2Transform& xc : p.circle_poses)
      hits += b2TestOverlap(&p.circle, 0, &p.box, 0, xc, p.box_pose);
  benchmark::DoNotOptimize(hits);
  state.counters["overlaps"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.circle_poses.size()));
}

BENCHMARK(BM_CircleBoxByDistance)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircleBoxGeneral)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  sw::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("circle against box by distance vs the general test (us per 4,096)",
                      "BM_CircleBoxByDistance", "BM_CircleBoxGeneral", 0.5);
  benchmark::Shutdown();
  return 0;
}

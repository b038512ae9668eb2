// The game's own components under a crowd: 400 enemies (the templates of the waves, with their
// stat blocks and behaviour) and 3,000 live shots (a sixth the mage's, the rest the enemies'; the
// spent ones replaced between steps, outside the timing), one physics step at a time, against a
// bare Box2D world with the same bodies: 400 dynamic enemies and one body with a sensor per shot.
// Target: the game's step at most half of bare Box2D's.
#include <box2d/box2d.h>

#include <cstdio>
#include <filesystem>

#include "../ratio_reporter.h"
#include "game/tuning.h"
#include "gameplay/enemy_stats.h"
#include "gameplay/ranged_behavior.h"
#include "headless_run.h"
#include "platform/physics/physics_world.h"

namespace {

constexpr int kEnemies = 400;
constexpr int kShots = 3000;
constexpr float kHalfW = 8.9f, kHalfH = 5.0f;

struct GameCrowd {
  std::unique_ptr<sw::bench::HeadlessRun> run;
  std::vector<sw::Ref<sw::GameObject>> shots;
  sw::GameObject* mage_shot = nullptr;
  sw::GameObject* enemy_shot = nullptr;

  explicit GameCrowd(const std::filesystem::path& dir) {
    run = std::make_unique<sw::bench::HeadlessRun>(3, 1, std::nullopt, true, dir);
    run->devices.SetFeeder(nullptr);  // nobody plays: the crowd alone
    run->engine.Frame(1.0f / 60.0f);
    sw::Scene& s = *run->engine.scene();
    auto* waves = sw::WaveManager::Instance.get();
    // The wave cycle buys nothing before the run and, told the crowd is alive, ends nothing.
    waves->enemies_alive = kEnemies;
    waves->UnpauseGame();
    sw::Random::Seed(5);
    for (int i = 0; i < kEnemies; ++i) {
      const std::string kind(sw::game::kEnemyKinds[static_cast<size_t>(i) % 12]);
      sw::GameObject* e = s.Instantiate(s.FindTemplate(kind),
                                        sw::Vec3{sw::Random::Range(-kHalfW + 0.6f, kHalfW - 0.6f),
                                                 sw::Random::Range(-3.4f, 4.6f)},
                                        0);
      auto* stats = e->GetComponent<sw::EnemyStats>();
      stats->max_hp = 1e12f;  // lives through the whole benchmark
      e->GetComponent<sw::RangedBehavior>()->attack_cooldown = 1e9f;  // the shots are the 3,000
    }
    mage_shot = s.FindTemplate("projetctile_normal");
    enemy_shot = s.FindTemplate("enemy_shot_small");
    TopUp();
    for (int i = 0; i < 50; ++i) Step();  // settle
  }
  void TopUp() {
    sw::Scene& s = *run->engine.scene();
    std::erase_if(shots, [](const sw::Ref<sw::GameObject>& r) {
      const sw::GameObject* g = r.get();
      return !g || g->isDestroying();
    });
    while (shots.size() < kShots) {
      const bool mine = shots.size() % 6 == 0;
      shots.emplace_back(s.Instantiate(
          mine ? mage_shot : enemy_shot,
          sw::Vec3{sw::Random::Range(-kHalfW, kHalfW), sw::Random::Range(-3.5f, kHalfH)},
          sw::Random::Range(0.0f, 360.0f)));
    }
  }
  void Step() {
    run->engine.Frame(sw::Time::kFixedDeltaTime);
    TopUp();
  }
};

void BM_GameCrowdStep(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "spellwave-bench-shot-crowd";
  std::filesystem::remove_all(dir);
  {
    GameCrowd crowd(dir);
    for (auto _ : state) {
      crowd.run->engine.Frame(sw::Time::kFixedDeltaTime);
      state.PauseTiming();
      crowd.TopUp();
      state.ResumeTiming();
    }
    auto& phys = crowd.run->engine.scene()->physics();
    state.counters["bodies"] = phys.bodyCount();
    state.counters["triggers"] = phys.triggerCount();
    state.counters["shots"] = static_cast<double>(crowd.shots.size());
  }
  std::filesystem::remove_all(dir);
}

sw::Vec2 Wrap(sw::Vec2 p) {
  if (p.x > kHalfW) p.x -= 2 * kHalfW;
  if (p.x < -kHalfW) p.x += 2 * kHalfW;
  if (p.y > kHalfH) p.y -= 2 * kHalfH;
  if (p.y < -kHalfH) p.y += 2 * kHalfH;
  return p;
}

// The same bodies in a bare Box2D world: the enemies dynamic boxes without gravity, each shot a
// body with a sensor circle that meets the enemies, flying through the arena and wrapping round.
struct BareWorld {
  b2World world{b2Vec2(0, -9.81f)};
  std::vector<b2Body*> shots;
  BareWorld() {
    sw::Random::Seed(5);
    auto box = [this](sw::Vec2 at, sw::Vec2 size) {
      b2BodyDef d;
      d.position.Set(at.x, at.y);
      b2PolygonShape shape;
      shape.SetAsBox(size.x / 2, size.y / 2);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.filter.categoryBits = 1;
      world.CreateBody(&d)->CreateFixture(&fd);
    };
    box({0, -kHalfH - 0.5f}, {2 * kHalfW, 1});
    box({-kHalfW - 0.5f, 0}, {1, 2 * kHalfH});
    box({kHalfW + 0.5f, 0}, {1, 2 * kHalfH});
    for (int i = 0; i < kEnemies; ++i) {
      b2BodyDef d;
      d.type = b2_dynamicBody;
      d.fixedRotation = true;
      d.gravityScale = 0;
      d.position.Set(sw::Random::Range(-kHalfW + 0.6f, kHalfW - 0.6f),
                     sw::Random::Range(-3.4f, 4.6f));
      b2PolygonShape shape;
      shape.SetAsBox(0.35f, 0.35f);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.density = 1;
      fd.filter.categoryBits = 2;
      fd.filter.maskBits = 1 | 2 | 4;
      world.CreateBody(&d)->CreateFixture(&fd);
    }
    for (int i = 0; i < kShots; ++i) {
      b2BodyDef d;
      d.type = b2_dynamicBody;
      d.gravityScale = 0;
      d.position.Set(sw::Random::Range(-kHalfW, kHalfW), sw::Random::Range(-3.5f, kHalfH));
      b2Body* b = world.CreateBody(&d);
      b2CircleShape shape;
      shape.m_radius = 0.13f;
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.density = 1;
      fd.isSensor = true;
      fd.filter.categoryBits = 4;
      fd.filter.maskBits = 2;
      b->CreateFixture(&fd);
      const sw::Vec2 v = sw::Vec2::FromAngleDeg(sw::Random::Range(0.0f, 360.0f)) * 8.0f;
      b->SetLinearVelocity(b2Vec2(v.x, v.y));
      shots.push_back(b);
    }
    for (int i = 0; i < 50; ++i) Step();
  }
  void Step() {
    for (b2Body* b : shots) {
      const b2Vec2 p = b->GetPosition();
      const sw::Vec2 w = Wrap({p.x, p.y});
      if (w.x != p.x || w.y != p.y) b->SetTransform(b2Vec2(w.x, w.y), 0);
    }
    world.Step(sw::Time::kFixedDeltaTime, 8, 3);
  }
};

void BM_BareBox2DStep(benchmark::State& state) {
  BareWorld w;
  for (auto _ : state) w.Step();
  state.counters["bodies"] = w.world.GetBodyCount();
  state.counters["contacts"] = w.world.GetContactCount();
}

BENCHMARK(BM_GameCrowdStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  sw::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("game step vs bare Box2D step of the same bodies (us)", "BM_GameCrowdStep",
                      "BM_BareBox2DStep", 0.5);
  benchmark::Shutdown();
  return 0;
}

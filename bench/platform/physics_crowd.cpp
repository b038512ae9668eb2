// A crowd of 400 dynamic enemies and 3,000 shots, each shot a body with a trigger circle,
// stepping through the engine (whose triggers take its own overlap path), against a bare Box2D
// world with the same bodies and one sensor fixture per shot, and against the near-physical
// floor: Box2D with the enemies only, the shots moved by hand and met through a uniform grid of
// the enemies. All three count the trigger contacts that begin in each step, so they can be seen
// to do the same work.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "../ratio_reporter.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene.h"

namespace {

constexpr int kEnemies = 400;
constexpr int kShots = 3000;
// Half extents of the arena in world units. The inner faces of the side walls lie at x = -8.9 and
// 8.9, the top of the floor at y = -5, and shots wrap at these same bounds.
constexpr float kHalfW = 8.9f, kHalfH = 5.0f;
constexpr int kEnemyLayer = 8, kShotLayer = 9;

// Where each body starts. shot_pos[i] and shot_vel[i] belong to the same shot.
struct Layout {
  std::vector<sw::Vec2> enemy_pos, shot_pos, shot_vel;
};

Layout MakeLayout() {
  // Reseeding on each call gives all three worlds the same layout. The order of the draws is part
  // of that: adding or moving one shifts every number after it.
  sw::Random::Seed(3);
  Layout l;
  for (int i = 0; i < kEnemies; ++i)
    l.enemy_pos.push_back(
        {sw::Random::Range(-kHalfW + 0.5f, kHalfW - 0.5f), sw::Random::Range(-3.5f, 4.5f)});
  for (int i = 0; i < kShots; ++i) {
    l.shot_pos.push_back({sw::Random::Range(-kHalfW, kHalfW), sw::Random::Range(-kHalfH, kHalfH)});
    // The angle sets the direction and the factor the speed, so all shots fly equally fast.
    l.shot_vel.push_back(sw::Vec2::FromAngleDeg(sw::Random::Range(0.0f, 360.0f)) * 8.0f);
  }
  return l;
}

// Brings a point that left the arena back in at the opposite side: x = 9.0 becomes 9.0 - 17.8 =
// -8.8. It shifts by one arena width or height at most, so the input must not lie further out than
// that. A point inside or exactly on an edge comes back unchanged.
sw::Vec2 Wrap(sw::Vec2 p) {
  if (p.x > kHalfW) p.x -= 2 * kHalfW;
  if (p.x < -kHalfW) p.x += 2 * kHalfW;
  if (p.y > kHalfH) p.y -= 2 * kHalfH;
  if (p.y < -kHalfH) p.y += 2 * kHalfH;
  return p;
}

// --- Through the engine ---------------------------------------------------------------------

struct Shot : sw::ComponentT<Shot> {
  // Shared by all shots of the process, so it has to be zeroed before each measurement.
  static inline long hits = 0;
  sw::Rigidbody2D* body = nullptr;
  void Start() override { body = GetComponent<sw::Rigidbody2D>(); }
  void FixedUpdate() override {
    sw::Vec2 p = transform().position().xy();
    sw::Vec2 w = Wrap(p);
    // Wrap returns an inside point bit for bit, so the exact comparison holds and only shots that
    // crossed an edge write their position.
    if (!(w == p)) transform().SetPosition(w);
  }
  void OnTriggerEnter2D(sw::Collider2D*) override { ++hits; }
};

// Builds and settles the whole scene in its constructor, so none of that falls into the timed
// loop.
struct EngineWorld {
  sw::Engine engine;
  EngineWorld() {
    Shot::hits = 0;
    // Time and layers are static state. The benchmark library may call the benchmark function
    // several times while it looks for an iteration count, so each world starts by resetting them.
    sw::Time::Reset();
    sw::Layers::Reset();
    sw::Layers::SetName(kEnemyLayer, "Enemy");
    sw::Layers::SetName(kShotLayer, "Projectile");
    // With shots and layer 0 ruled out, enemies are what a shot can still trigger on. This mirrors
    // the mask of 2 that the bare world gives its shots.
    sw::Layers::IgnoreLayerCollision(kShotLayer, kShotLayer);
    sw::Layers::IgnoreLayerCollision(kShotLayer, 0);
    Layout l = MakeLayout();
    // The layout is a local taken by reference, so this builder may only run while the constructor
    // does.
    engine.RegisterScene("Crowd", [&l](sw::Scene& s) {
      auto wall = [&s](sw::Vec2 at, sw::Vec2 size) {
        sw::GameObject* g = s.CreateObject("wall");
        g->transform().SetPosition(at);
        g->AddComponent<sw::BoxCollider2D>()->SetSize(size);
      };
      // Each wall is 1 thick and centred half a unit outside the bound: the floor's centre at -5.5
      // puts its top at -5. There is no ceiling.
      wall({0, -kHalfH - 0.5f}, {2 * kHalfW, 1});
      wall({-kHalfW - 0.5f, 0}, {1, 2 * kHalfH});
      wall({kHalfW + 0.5f, 0}, {1, 2 * kHalfH});
      for (int i = 0; i < kEnemies; ++i) {
        sw::GameObject* e = s.CreateObject("enemy");
        e->SetTag("Enemy");
        e->SetLayer(kEnemyLayer);
        e->transform().SetPosition(l.enemy_pos[i]);
        e->AddComponent<sw::Rigidbody2D>()->SetFreezeRotation(true);
        e->AddComponent<sw::CircleCollider2D>()->SetRadius(0.25f);
      }
      for (int i = 0; i < kShots; ++i) {
        sw::GameObject* g = s.CreateObject("shot");
        g->SetLayer(kShotLayer);
        g->transform().SetPosition(l.shot_pos[i]);
        auto* rb = g->AddComponent<sw::Rigidbody2D>();
        rb->SetGravityScale(0);
        auto* c = g->AddComponent<sw::CircleCollider2D>();
        c->SetRadius(0.08f);
        c->SetIsTrigger(true);
        g->AddComponent<Shot>();
      }
    });
    engine.LoadScene("Crowd");
    // A frame of zero length lets the components start before the velocities are set, without
    // advancing the simulation time.
    engine.Frame(0);  // starts
    auto shots = engine.scene()->FindObjectsOfType<Shot>();
    // Pairs velocities with shots by index. Shot i flies as in the other worlds only if the search
    // returns the shots in creation order.
    for (size_t i = 0; i < shots.size(); ++i)
      shots[i]->GetComponent<sw::Rigidbody2D>()->SetVelocity(l.shot_vel[i]);
    // The other two worlds also run 50 steps before timing, so all three are measured at the same
    // age, after the enemies have begun to fall and pile up.
    for (int i = 0; i < 50; ++i) engine.Frame(sw::Time::kFixedDeltaTime);  // settle
  }
};

void BM_EngineStep(benchmark::State& state) {
  EngineWorld w;
  // Drops the contacts counted while settling, so that the average below covers the timed steps
  // alone.
  Shot::hits = 0;
  for (auto _ : state) w.engine.Frame(sw::Time::kFixedDeltaTime);
  auto& phys = w.engine.scene()->physics();
  state.counters["bodies"] = phys.bodyCount();
  state.counters["triggers"] = phys.triggerCount();
  state.counters["enters/step"] =
      benchmark::Counter(static_cast<double>(Shot::hits), benchmark::Counter::kAvgIterations);
}

// --- Bare Box2D -----------------------------------------------------------------------------

struct CountingListener : b2ContactListener {
  // Counts a contact once, when it begins. Box2D does not promise which fixture comes first, so
  // both are asked. Contacts of enemies with each other or with walls have no sensor and are left
  // out.
  long hits = 0;
  void BeginContact(b2Contact* c) override {
    if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++hits;
  }
};

// The floor and the two side walls, as fixed boxes of category 1.
void AddArenaWalls(b2World& world) {
  auto wall = [&world](sw::Vec2 at, sw::Vec2 size) {
    b2BodyDef d;
    d.position.Set(at.x, at.y);
    b2Body* b = world.CreateBody(&d);
    b2PolygonShape s;
    // SetAsBox takes half extents: the floor of 17.8 by 1 is passed as 8.9 and 0.5.
    s.SetAsBox(size.x / 2, size.y / 2);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.filter.categoryBits = 1;
    b->CreateFixture(&fd);
  };
  wall({0, -kHalfH - 0.5f}, {2 * kHalfW, 1});
  wall({-kHalfW - 0.5f, 0}, {1, 2 * kHalfH});
  wall({kHalfW + 0.5f, 0}, {1, 2 * kHalfH});
}

struct BareWorld {
  b2World world{b2Vec2(0, -9.81f)};
  CountingListener listener;
  std::vector<b2Body*> shots;
  BareWorld() {
    // The world keeps only a pointer to the listener, so a BareWorld must stay where it was built
    // and not be copied or moved.
    world.SetContactListener(&listener);
    Layout l = MakeLayout();
    AddArenaWalls(world);
    for (int i = 0; i < kEnemies; ++i) {
      b2BodyDef d;
      d.type = b2_dynamicBody;
      d.fixedRotation = true;
      d.position.Set(l.enemy_pos[i].x, l.enemy_pos[i].y);
      b2Body* b = world.CreateBody(&d);
      b2CircleShape s;
      s.m_radius = 0.25f;
      b2FixtureDef fd;
      fd.shape = &s;
      fd.density = 1;
      fd.filter.categoryBits = 2;
      // Box2D lets two fixtures meet only if each one's mask holds the other's category. Walls are
      // 1, enemies 2 and shots 4, so without the 4 here no shot would touch an enemy.
      fd.filter.maskBits = 1 | 2 | 4;
      b->CreateFixture(&fd);
    }
    for (int i = 0; i < kShots; ++i) {
      b2BodyDef d;
      d.type = b2_dynamicBody;
      d.gravityScale = 0;
      d.position.Set(l.shot_pos[i].x, l.shot_pos[i].y);
      b2Body* b = world.CreateBody(&d);
      b2CircleShape s;
      s.m_radius = 0.08f;
      b2FixtureDef fd;
      fd.shape = &s;
      fd.density = 1;
      fd.isSensor = true;
      fd.filter.categoryBits = 4;
      // Only enemies: two shots fail the test because 4 & 2 is 0, and so does a shot against a
      // wall, 1 & 2.
      fd.filter.maskBits = 2;
      b->CreateFixture(&fd);
      b->SetLinearVelocity(b2Vec2(l.shot_vel[i].x, l.shot_vel[i].y));
      shots.push_back(b);
    }
    for (int i = 0; i < 50; ++i) Step();
  }
  void Step() {
    for (b2Body* b : shots) {
      b2Vec2 p = b->GetPosition();
      sw::Vec2 w = Wrap({p.x, p.y});
      // SetTransform also updates the body's broad-phase proxies, so only the few shots that
      // wrapped pay for it.
      if (w.x != p.x || w.y != p.y) b->SetTransform(b2Vec2(w.x, w.y), b->GetAngle());
    }
    // 8 velocity and 3 position iterations, as in FloorWorld, so that the enemies cost the same
    // solving in both.
    world.Step(sw::Time::kFixedDeltaTime, 8, 3);
  }
};

void BM_BareBox2DStep(benchmark::State& state) {
  BareWorld w;
  w.listener.hits = 0;
  for (auto _ : state) w.Step();
  state.counters["bodies"] = w.world.GetBodyCount();
  state.counters["contacts"] = w.world.GetContactCount();
  state.counters["enters/step"] =
      benchmark::Counter(static_cast<double>(w.listener.hits), benchmark::Counter::kAvgIterations);
}

// --- The floor: enemies in Box2D, shots in a grid -------------------------------------------

struct FloorWorld {
  static constexpr float kEnemyRadius = 0.25f, kShotRadius = 0.08f;
  // Twice the reach, 2 * (0.25 + 0.08) = 0.66. The square searched round a shot is also 0.66 wide,
  // so it spans two cells on each axis rather than three.
  static constexpr float kCell = 2 * (kEnemyRadius + kShotRadius);
  b2World world{b2Vec2(0, -9.81f)};
  std::vector<b2Body*> enemies;
  std::vector<b2Vec2> shot_pos, shot_vel;
  // Enemies sorted into cells each step (a counting sort), and the pairs that touch.
  int columns = 0, rows = 0;
  b2Vec2 origin{0, 0};
  // The enemies of cell c are cell_items[cell_start[c]] up to, but not including,
  // cell_items[cell_start[c + 1]]. fill holds the next free slot of each cell while the items are
  // placed.
  std::vector<uint32_t> cell_start, cell_items, fill;
  std::vector<b2Vec2> enemy_at;
  // Each key has the shot in its upper 32 bits and the enemy in the lower. last_pairs holds the
  // sorted keys of the step before.
  std::vector<uint64_t> pairs, last_pairs;
  long hits = 0;

  FloorWorld() {
    Layout l = MakeLayout();
    AddArenaWalls(world);
    for (int i = 0; i < kEnemies; ++i) {
      b2BodyDef d;
      d.type = b2_dynamicBody;
      d.fixedRotation = true;
      d.position.Set(l.enemy_pos[i].x, l.enemy_pos[i].y);
      b2Body* b = world.CreateBody(&d);
      b2CircleShape s;
      s.m_radius = kEnemyRadius;
      b2FixtureDef fd;
      fd.shape = &s;
      fd.density = 1;
      fd.filter.categoryBits = 2;
      fd.filter.maskBits = 1 | 2;
      b->CreateFixture(&fd);
      enemies.push_back(b);
    }
    for (int i = 0; i < kShots; ++i) {
      shot_pos.emplace_back(l.shot_pos[i].x, l.shot_pos[i].y);
      shot_vel.emplace_back(l.shot_vel[i].x, l.shot_vel[i].y);
    }
    // Settling also fills last_pairs, without which the first timed step would count every
    // standing overlap as new.
    for (int i = 0; i < 50; ++i) Step();
  }
  // The cell of a coordinate along one axis: 1.5 from the origin gives 1.5 / 0.66 = 2.27, so cell
  // 2. Points outside the grid are clamped to an edge cell, which is harmless for a shot because
  // the distance test still decides. count must be at least 1.
  int CellOf(float v, float o, int count) const {
    int c = static_cast<int>(std::floor((v - o) / kCell));
    return std::clamp(c, 0, count - 1);
  }
  void Step() {
    const float dt = sw::Time::kFixedDeltaTime;
    for (size_t i = 0; i < shot_pos.size(); ++i) {
      sw::Vec2 w = Wrap({shot_pos[i].x, shot_pos[i].y});
      // Wraps first and then moves, the order the bare world has too, so a shot may stand slightly
      // outside the arena when it is tested.
      shot_pos[i] = b2Vec2(w.x, w.y) + dt * shot_vel[i];
    }
    world.Step(dt, 8, 3);
    // The enemies into the grid.
    enemy_at.clear();
    // Starts inverted so that the first enemy sets both corners. At least one enemy is needed, or
    // the grid would get no valid size.
    b2Vec2 lo(b2_maxFloat, b2_maxFloat), hi(-b2_maxFloat, -b2_maxFloat);
    for (b2Body* b : enemies) {
      b2Vec2 p = b->GetPosition();
      enemy_at.push_back(p);
      lo = b2Min(lo, p);
      hi = b2Max(hi, p);
    }
    origin = lo;
    // The extra column holds the enemy on the far edge and keeps the count at 1 or more: a spread
    // of 17 gives 25 + 1 = 26.
    columns = static_cast<int>((hi.x - lo.x) / kCell) + 1;
    rows = static_cast<int>((hi.y - lo.y) / kCell) + 1;
    // Counts are stored one place late, so the running sum below turns them into start positions.
    // Counts of 2, 0 and 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5: the third cell owns
    // items 2 to 4.
    cell_start.assign(static_cast<size_t>(columns * rows) + 1, 0);
    for (const b2Vec2& p : enemy_at)
      ++cell_start[static_cast<size_t>(CellOf(p.y, origin.y, rows) * columns +
                                       CellOf(p.x, origin.x, columns)) +
                   1];
    for (size_t i = 1; i < cell_start.size(); ++i) cell_start[i] += cell_start[i - 1];
    fill.assign(cell_start.begin(), cell_start.end() - 1);
    cell_items.resize(enemy_at.size());
    for (uint32_t i = 0; i < enemy_at.size(); ++i) {
      const b2Vec2& p = enemy_at[i];
      cell_items[fill[static_cast<size_t>(CellOf(p.y, origin.y, rows) * columns +
                                          CellOf(p.x, origin.x, columns))]++] = i;
    }
    // Each shot against the enemies of the cells its reach covers.
    pairs.clear();
    const float reach = kEnemyRadius + kShotRadius;
    for (uint32_t s = 0; s < shot_pos.size(); ++s) {
      const b2Vec2 p = shot_pos[s];
      // An enemy sits in exactly one cell, so no pair can be found twice even though a shot looks
      // into several.
      int x0 = CellOf(p.x - reach, origin.x, columns), x1 = CellOf(p.x + reach, origin.x, columns);
      int y0 = CellOf(p.y - reach, origin.y, rows), y1 = CellOf(p.y + reach, origin.y, rows);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          size_t cell = static_cast<size_t>(y * columns + x);
          for (uint32_t k = cell_start[cell]; k < cell_start[cell + 1]; ++k) {
            uint32_t e = cell_items[k];
            if ((enemy_at[e] - p).LengthSquared() < reach * reach)
              pairs.push_back((static_cast<uint64_t>(s) << 32) | e);
          }
        }
    }
    // Enters: the pairs of this step that the last step had not.
    std::sort(pairs.begin(), pairs.end());
    // Both lists are sorted, so one pass that only moves forward is enough. With 5 and 9 last time
    // and 5, 7 and 9 now, only 7 counts.
    size_t j = 0;
    for (uint64_t key : pairs) {
      while (j < last_pairs.size() && last_pairs[j] < key) ++j;
      if (j == last_pairs.size() || last_pairs[j] != key) ++hits;
    }
    // This step's sorted pairs become the next step's past, and the old list's storage is used
    // again.
    pairs.swap(last_pairs);
  }
};

void BM_FloorStep(benchmark::State& state) {
  FloorWorld w;
  w.hits = 0;
  for (auto _ : state) w.Step();
  state.counters["bodies"] = w.world.GetBodyCount();
  state.counters["enters/step"] =
      benchmark::Counter(static_cast<double>(w.hits), benchmark::Counter::kAvgIterations);
}

// The unit matters to main, which divides the recorded times by 1000 to print milliseconds.
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  sw::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The names must equal the registered ones, as the times are looked up by them. The last number
  // is the largest ratio that passes: here the engine may take 0.35 of the bare step.
  reporter.PrintRatio("engine step vs bare Box2D step (us)", "BM_EngineStep", "BM_BareBox2DStep",
                      0.35);
  reporter.PrintRatio("engine step vs the floor of enemies in Box2D and shots in a grid (us)",
                      "BM_EngineStep", "BM_FloorStep", 2.0);
  auto engine = reporter.times.find("BM_EngineStep"),
       bare = reporter.times.find("BM_BareBox2DStep"), floor = reporter.times.find("BM_FloorStep");
  // A run with a benchmark filter may leave some out, so the summary is printed only when both
  // times exist.
  if (engine != reporter.times.end() && bare != reporter.times.end())
    std::printf("step of 400 enemies and 3,000 shots: engine %.2f ms, bare Box2D %.2f ms\n",
                engine->second / 1000, bare->second / 1000);
  if (engine != reporter.times.end() && floor != reporter.times.end())
    std::printf("the same step: engine %.2f ms, floor %.2f ms\n", engine->second / 1000,
                floor->second / 1000);
  benchmark::Shutdown();
  return 0;
}

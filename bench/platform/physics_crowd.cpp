// A crowd of 400 dynamic enemies and 3,000 shots, each shot a body with a trigger circle,
// stepping through the engine (whose triggers take its own overlap path), against a bare Box2D
// world with the same bodies and one sensor fixture per shot. Both count the trigger contacts
// that begin in each step, so the two can be seen to do the same work.
#include <box2d/box2d.h>

#include <cstdio>
#include <memory>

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

// Times one fixed step of the same crowd in two worlds, EngineWorld and BareWorld. Both take their
// starting positions and velocities from MakeLayout, run 50 untimed steps to settle, and send
// shots that leave the arena back in on the far side through Wrap, so the load does not drain
// away. Hits are counted from the first timed step on, in a static counter for the engine and in a
// contact listener for Box2D. main then compares the two times gathered by the reporter.
constexpr int kEnemies = 400;
constexpr int kShots = 3000;
constexpr float kHalfW = 8.9f, kHalfH = 5.0f;
constexpr int kEnemyLayer = 8, kShotLayer = 9;

// shot_pos and shot_vel run in parallel: index i is the same shot in both, and in both worlds.
struct Layout {
  std::vector<sw::Vec2> enemy_pos, shot_pos, shot_vel;
};

Layout MakeLayout() {
  // Reseeding here makes each call return the same layout. Adding or reordering a draw below
  // changes every later value, though for both worlds alike.
  sw::Random::Seed(3);
  Layout l;
  for (int i = 0; i < kEnemies; ++i)
    l.enemy_pos.push_back(
        {sw::Random::Range(-kHalfW + 0.5f, kHalfW - 0.5f), sw::Random::Range(-3.5f, 4.5f)});
  for (int i = 0; i < kShots; ++i) {
    l.shot_pos.push_back({sw::Random::Range(-kHalfW, kHalfW), sw::Random::Range(-kHalfH, kHalfH)});
    l.shot_vel.push_back(sw::Vec2::FromAngleDeg(sw::Random::Range(0.0f, 360.0f)) * 8.0f);
  }
  return l;
}

// Shifts a point past an edge by the arena's full width or height: x = 9.0 becomes 9.0 - 17.8 =
// -8.8. A point inside or exactly on an edge comes back unchanged, which callers use to tell
// whether a shot must be moved.
sw::Vec2 Wrap(sw::Vec2 p) {
  if (p.x > kHalfW) p.x -= 2 * kHalfW;
  if (p.x < -kHalfW) p.x += 2 * kHalfW;
  if (p.y > kHalfH) p.y -= 2 * kHalfH;
  if (p.y < -kHalfH) p.y += 2 * kHalfH;
  return p;
}

// --- Through the engine ---------------------------------------------------------------------

struct Shot : sw::ComponentT<Shot> {
  // Shared by all shots and outliving any one world, so it has to be cleared before each
  // measurement.
  static inline long hits = 0;
  sw::Rigidbody2D* body = nullptr;
  void Start() override { body = GetComponent<sw::Rigidbody2D>(); }
  void FixedUpdate() override {
    sw::Vec2 p = transform().position().xy();
    sw::Vec2 w = Wrap(p);
    // Written only when Wrap moved the shot; otherwise its position is left to the physics.
    if (!(w == p)) transform().SetPosition(w);
  }
  void OnTriggerEnter2D(sw::Collider2D*) override { ++hits; }
};

struct EngineWorld {
  sw::Engine engine;
  EngineWorld() {
    Shot::hits = 0;
    sw::Time::Reset();
    sw::Layers::Reset();
    sw::Layers::SetName(kEnemyLayer, "Enemy");
    sw::Layers::SetName(kShotLayer, "Projectile");
    // These two rules are the counterpart of maskBits = 2 on the bare world's shots: they meet
    // neither each other nor layer 0.
    sw::Layers::IgnoreLayerCollision(kShotLayer, kShotLayer);
    sw::Layers::IgnoreLayerCollision(kShotLayer, 0);
    Layout l = MakeLayout();
    // Holds the layout by reference, and the layout is local to this constructor, so the scene can
    // be loaded only while the constructor runs.
    engine.RegisterScene("Crowd", [&l](sw::Scene& s) {
      auto wall = [&s](sw::Vec2 at, sw::Vec2 size) {
        sw::GameObject* g = s.CreateObject("wall");
        g->transform().SetPosition(at);
        g->AddComponent<sw::BoxCollider2D>()->SetSize(size);
      };
      // Each wall is one unit thick and centred half a unit outside the arena, so its inner face
      // lies on the edge: the floor's centre is y = -5.5 and its top y = -5.0. There is no
      // ceiling.
      wall({0, -kHalfH - 0.5f}, {2 * kHalfW, 1});
      wall({-kHalfW - 0.5f, 0}, {1, 2 * kHalfH});
      wall({kHalfW + 0.5f, 0}, {1, 2 * kHalfH});
      for (int i = 0; i < kEnemies; ++i) {
        sw::GameObject* e = s.CreateObject("enemy");
        e->tag = "Enemy";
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
    engine.Frame(0);  // starts
    auto shots = engine.scene()->FindObjectsOfType<Shot>();
    // Pairs velocities with shots by index, so the two worlds match shot for shot only if the
    // lookup returns shots in the order they were created.
    for (size_t i = 0; i < shots.size(); ++i)
      shots[i]->GetComponent<sw::Rigidbody2D>()->SetVelocity(l.shot_vel[i]);
    for (int i = 0; i < 50; ++i) engine.Frame(sw::Time::kFixedDeltaTime);  // settle
  }
};

void BM_EngineStep(benchmark::State& state) {
  EngineWorld w;
  // Drops the enters counted while settling, so the average covers timed steps alone.
  Shot::hits = 0;
  for (auto _ : state) w.engine.Frame(sw::Time::kFixedDeltaTime);
  auto& phys = w.engine.scene()->physics();
  state.counters["bodies"] = phys.bodyCount();
  state.counters["triggers"] = phys.triggerCount();
  // kAvgIterations divides the total by the iteration count: 12,000 hits over 100 steps show as
  // 120.
  state.counters["enters/step"] =
      benchmark::Counter(static_cast<double>(Shot::hits), benchmark::Counter::kAvgIterations);
}

// --- Bare Box2D -----------------------------------------------------------------------------

struct CountingListener : b2ContactListener {
  long hits = 0;
  // Box2D calls this during Step for every new contact. The sensor test leaves out enemies
  // touching walls or each other, and since shots meet only enemies, each hit is one shot entering
  // one enemy.
  void BeginContact(b2Contact* c) override {
    if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++hits;
  }
};

struct BareWorld {
  b2World world{b2Vec2(0, -9.81f)};
  CountingListener listener;
  std::vector<b2Body*> shots;
  BareWorld() {
    world.SetContactListener(&listener);
    Layout l = MakeLayout();
    auto wall = [this](sw::Vec2 at, sw::Vec2 size) {
      b2BodyDef d;
      d.position.Set(at.x, at.y);
      b2Body* b = world.CreateBody(&d);
      b2PolygonShape s;
      // SetAsBox takes half extents, unlike SetSize in the engine world, hence the halving: a 17.8
      // by 1 floor becomes 8.9 by 0.5.
      s.SetAsBox(size.x / 2, size.y / 2);
      b2FixtureDef fd;
      fd.shape = &s;
      fd.filter.categoryBits = 1;
      b->CreateFixture(&fd);
    };
    wall({0, -kHalfH - 0.5f}, {2 * kHalfW, 1});
    wall({-kHalfW - 0.5f, 0}, {1, 2 * kHalfH});
    wall({kHalfW + 0.5f, 0}, {1, 2 * kHalfH});
    for (int i = 0; i < kEnemies; ++i) {
      // Gravity is left at its default scale, so the enemies fall and pile up, while the shots
      // below set it to 0 and keep their course.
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
      // Two Box2D fixtures meet only if each one's mask includes the other's category. The bits
      // are 1 for walls, 2 for enemies and 4 for shots, so dropping the 4 here would end all hits.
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
      // A sensor reports overlaps without pushing, so shots fly through enemies at unchanged
      // speed.
      fd.isSensor = true;
      fd.filter.categoryBits = 4;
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
      // SetTransform also updates the body's fixtures in the broad phase, so it is called only for
      // shots that wrapped.
      if (w.x != p.x || w.y != p.y) b->SetTransform(b2Vec2(w.x, w.y), b->GetAngle());
    }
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

BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  sw::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("engine step vs bare Box2D step (us)", "BM_EngineStep", "BM_BareBox2DStep",
                      0.35);
  // Either name may be absent, for instance when a benchmark filter left it out, and then the line
  // is not printed. The times are in microseconds, the unit both benchmarks are registered with,
  // so 2500 prints as 2.50 ms.
  auto engine = reporter.times.find("BM_EngineStep"),
       bare = reporter.times.find("BM_BareBox2DStep");
  if (engine != reporter.times.end() && bare != reporter.times.end())
    std::printf("step of 400 enemies and 3,000 shots: engine %.2f ms, bare Box2D %.2f ms\n",
                engine->second / 1000, bare->second / 1000);
  benchmark::Shutdown();
  return 0;
}

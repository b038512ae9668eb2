#include <gtest/gtest.h>

#include <cstring>

#include "engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace sw::test {
namespace {

// Bodies thrown at random, bouncing on a floor and into each other; spawns on a timer.
struct Thrower : ComponentT<Thrower> {
  GameObject* ball = nullptr;
  void FixedUpdate() override {
    if (Time::stepCount() % 5 != 0) return;
    GameObject* b = scene()->Instantiate(ball, Vec3{Random::Range(-6.0f, 6.0f), 4}, 0);
    b->GetComponent<Rigidbody2D>()->SetVelocity(
        {Random::Range(-3.0f, 3.0f), Random::Range(0.0f, 2.0f)});
    if (Random::Range(0, 4) == 0) scene()->Destroy(b, Random::Range(0.5f, 2.0f));
  }
};

uint64_t RunAndHash(uint64_t seed) {
  Time::Reset();
  Random::Seed(seed);
  Engine engine;
  engine.RegisterScene("Det", [](Scene& s) {
    GameObject* ball = s.CreateTemplate("ball");
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->radius = 0.25f;
    GameObject* floor = s.CreateObject("floor");
    floor->transform().SetPosition(Vec2{0, -4});
    floor->AddComponent<BoxCollider2D>()->size = {18, 1};
    s.CreateObject("thrower")->AddComponent<Thrower>()->ball = ball;
  });
  engine.LoadScene("Det");
  for (int i = 0; i < 600; ++i) engine.Frame(1.0f / 60);
  // FNV-1a over every object's position and rotation.
  uint64_t h = 1469598103934665603ULL;
  auto mix = [&h](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ULL;
  };
  for (auto& o : engine.scene()->objects()) {
    Vec3 p = o->transform().position();
    mix(p.x);
    mix(p.y);
    mix(o->transform().rotation());
  }
  mix(static_cast<float>(engine.scene()->objectCount()));
  return h;
}

TEST(Determinism, SameSeedSameStateDifferentSeedDifferentState) {
  uint64_t a = RunAndHash(7);
  uint64_t b = RunAndHash(7);
  uint64_t c = RunAndHash(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
}  // namespace sw::test

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace sw::test {
namespace {

struct ContactLog : ComponentT<ContactLog> {
  std::vector<std::string> events;
  void OnTriggerEnter2D(Collider2D* o) override {
    events.push_back("enter:" + o->gameObject()->name);
  }
  void OnTriggerStay2D(Collider2D* o) override {
    events.push_back("stay:" + o->gameObject()->name);
  }
  void OnTriggerExit2D(Collider2D* o) override {
    events.push_back("exit:" + o->gameObject()->name);
  }
  void OnCollisionEnter2D(const Collision2D& c) override {
    events.push_back("collide:" + c.gameObject->name);
  }
  int Count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }
};

GameObject* Body(Scene& s, const std::string& name, Vec2 at, bool trigger,
                 BodyType type = BodyType::Dynamic, float gravity = 0) {
  GameObject* g = s.CreateObject(name);
  g->transform().SetPosition(at);
  auto* rb = g->AddComponent<Rigidbody2D>();
  rb->bodyType = type;
  rb->gravityScale = gravity;
  auto* c = g->AddComponent<CircleCollider2D>();
  c->radius = 0.5f;
  c->isTrigger = trigger;
  g->AddComponent<ContactLog>();
  return g;
}

GameObject* Ground(Scene& s) {
  GameObject* g = s.CreateObject("ground");
  g->tag = "Ground";
  g->transform().SetPosition(Vec2{0, -1});
  g->AddComponent<BoxCollider2D>()->size = {20, 1};
  g->AddComponent<ContactLog>();
  return g;
}

using Physics = EngineTest;

TEST_F(Physics, TriggerEnterStayExitReachBothSides) {
  Scene& s = Load();
  GameObject* shot = Body(s, "shot", {-3, 0}, true);
  GameObject* enemy = Body(s, "enemy", {0, 0}, false, BodyType::Kinematic);
  shot->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
  Frames(30);  // passes through the enemy and out
  auto* sl = shot->GetComponent<ContactLog>();
  auto* el = enemy->GetComponent<ContactLog>();
  EXPECT_EQ(sl->Count("enter:enemy"), 1);
  EXPECT_EQ(el->Count("enter:shot"), 1);
  EXPECT_GT(sl->Count("stay:enemy"), 0);
  EXPECT_EQ(el->Count("exit:shot"), 1);
  EXPECT_EQ(sl->Count("collide:enemy"), 0);
}

TEST_F(Physics, CollisionEnterAndGravityOnSolidBodies) {
  Scene& s = Load();
  Ground(s);
  GameObject* ball = Body(s, "ball", {0, 2}, false, BodyType::Dynamic, 1);
  Frames(120);
  EXPECT_EQ(ball->GetComponent<ContactLog>()->Count("collide:ground"), 1);
  EXPECT_EQ(s.Find("ground")->GetComponent<ContactLog>()->Count("collide:ball"), 1);
  EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);  // resting on the ground's top
}

TEST_F(Physics, LayerMatrixFiltersContactsAndQueriesUseMasks) {
  Layers::SetName(8, "Enemy");
  Layers::SetName(9, "Projectile");
  Layers::IgnoreLayerCollision(9, 9);
  Scene& s = Load();
  GameObject* a = Body(s, "a", {0, 0}, true);
  GameObject* b = Body(s, "b", {0.2f, 0}, true);
  GameObject* e = Body(s, "e", {5, 0}, false, BodyType::Kinematic);
  a->layer = b->layer = 9;
  e->layer = 8;
  Frames(3);
  EXPECT_EQ(a->GetComponent<ContactLog>()->Count("enter:b"), 0);  // shots ignore shots

  auto& phys = s.physics();
  uint32_t enemies = Layers::GetMask({"Enemy"});
  struct Case {
    Vec2 center;
    float radius;
    uint32_t mask;
    size_t hits;
  } cases[] = {
      {{5, 0}, 0.1f, enemies, 1},       {{5, 0}, 0.1f, Layers::GetMask({"Projectile"}), 0},
      {{0, 0}, 6.0f, kAllLayers, 3},    {{0, 0}, 6.0f, enemies, 1},
      {{2.5f, 3}, 1.0f, kAllLayers, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(phys.OverlapCircleAll(c.center, c.radius, c.mask).size(), c.hits)
        << c.center.x << "," << c.center.y << " r=" << c.radius;

  RaycastHit2D hit = phys.Raycast({-5, 0}, {1, 0}, 20, enemies);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), e);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-3);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
  EXPECT_FALSE(phys.Raycast({-5, 0}, {1, 0}, 5, enemies));  // too short
  RaycastHit2D nearest = phys.Raycast({-5, 0}, {1, 0}, 20);
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest.collider->gameObject(), a);  // the nearest on any layer
}

TEST_F(Physics, DisabledColliderStopsContactsAndQueries) {
  Scene& s = Load();
  GameObject* e = Body(s, "e", {0, 0}, false, BodyType::Kinematic);
  Frames(1);
  EXPECT_EQ(s.physics().OverlapCircleAll({0, 0}, 0.1f).size(), 1u);
  e->GetComponent<CircleCollider2D>()->SetEnabled(false);
  EXPECT_EQ(s.physics().OverlapCircleAll({0, 0}, 0.1f).size(), 0u);
  e->GetComponent<CircleCollider2D>()->SetEnabled(true);
  EXPECT_EQ(s.physics().OverlapCircleAll({0, 0}, 0.1f).size(), 1u);
  e->SetActive(false);
  EXPECT_EQ(s.physics().OverlapCircleAll({0, 0}, 0.1f).size(), 0u);
}

// A shot that, on hitting, spawns a burst and destroys both itself and what it hit.
struct Exploder : ComponentT<Exploder> {
  GameObject* burst = nullptr;
  int spawned = 0;
  void OnTriggerEnter2D(Collider2D* other) override {
    GameObject* b = scene()->Instantiate(burst, transform().position(), 0);
    b->GetComponent<Rigidbody2D>()->SetVelocity({0, 5});
    ++spawned;
    scene()->Destroy(other->gameObject());
    scene()->Destroy(gameObject());
  }
};

TEST_F(Physics, SpawnAndDestroyInsideContactHandler) {
  GameObject* burst = nullptr;
  Scene& s = Load([&](Scene& sc) {
    burst = sc.CreateTemplate("burst");
    burst->AddComponent<Rigidbody2D>()->gravityScale = 0;
    burst->AddComponent<CircleCollider2D>()->isTrigger = true;
  });
  for (int i = 0; i < 20; ++i) {
    GameObject* shot = Body(s, "shot" + std::to_string(i), {-2.0f, i * 2.0f}, true);
    shot->GetComponent<Rigidbody2D>()->SetVelocity({8, 0});
    shot->AddComponent<Exploder>()->burst = burst;
    Body(s, "enemy" + std::to_string(i), {0, i * 2.0f}, false, BodyType::Kinematic);
  }
  Frames(60);
  EXPECT_EQ(s.FindGameObjectsWithTag("Untagged").size(), 20u);  // the 20 bursts remain
  for (GameObject* g : s.FindGameObjectsWithTag("Untagged")) EXPECT_EQ(g->name, "burst");
  EXPECT_EQ(s.physics().bodyCount(), 20);
}

TEST_F(Physics, ImpulseAndForce) {
  Scene& s = Load();
  GameObject* a = Body(s, "a", {0, 0}, false);
  GameObject* b = Body(s, "b", {0, 5}, false);
  a->GetComponent<Rigidbody2D>()->SetMass(2);
  a->GetComponent<Rigidbody2D>()->AddForce({4, 0}, ForceMode::Impulse);
  EXPECT_NEAR(a->GetComponent<Rigidbody2D>()->velocity().x, 2.0f, 1e-4);  // impulse / mass
  for (int i = 0; i < 50; ++i) {
    b->GetComponent<Rigidbody2D>()->AddForce({1, 0});
    engine->Frame(0.02f);
  }
  EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->velocity().x, 1.0f, 1e-3);  // 1 N for 1 s on 1 kg
  EXPECT_NEAR(a->transform().position().x, 2.0f, 1e-2);
}

TEST_F(Physics, ABodyWhoseColliderIsOffFromTheStartStillFallsAndTakesImpulses) {
  Scene& s = Load();
  GameObject* a = Body(s, "a", {0, 5}, false, BodyType::Dynamic, 1);
  a->GetComponent<CircleCollider2D>()->SetEnabled(false);  // before it ever joined the body
  auto* rb = a->GetComponent<Rigidbody2D>();
  rb->AddForce({3, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4);
  for (int i = 0; i < 50; ++i) engine->Frame(0.02f);
  EXPECT_LT(a->transform().position().y, 1.0f);
}

}  // namespace
}  // namespace sw::test

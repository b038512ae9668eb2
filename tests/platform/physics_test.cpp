/*
 * Tests the physics layer through scenes of small objects: contacts and their hooks, queries,
 * layers, settings changed at different times, and bodies that leave in the middle of a frame.
 * Body, Loose and Ground build most of the objects and give them a ContactLog, so a test moves
 * things, runs frames and then counts the entries on either side of a contact. Where a record must
 * outlast its object, it is kept in a static member or in the test itself. The last part compares
 * bodies that the world moves by itself with the same bodies in a plain Box2D world.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace sw::test {
namespace {

// Writes down the contacts its own object hears, as a kind and the other object's name. The log
// goes when the object goes, so a test of what a destroyed object heard needs a record kept
// elsewhere.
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
  // Matches whole entries, so "enter:a" doesn't count "enter:area".
  int Count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }
};

// Makes a circle of radius 0.5 with a body, at rest and without gravity unless asked, so two of
// these touch when their centres are less than 1 apart. Many distances in the tests rest on that
// number.
GameObject* Body(Scene& s, const std::string& name, Vec2 at, bool trigger,
                 BodyType type = BodyType::Dynamic, float gravity = 0) {
  GameObject* g = s.CreateObject(name);
  g->transform().SetPosition(at);
  auto* rb = g->AddComponent<Rigidbody2D>();
  rb->SetBodyType(type);
  rb->SetGravityScale(gravity);
  auto* c = g->AddComponent<CircleCollider2D>();
  c->SetRadius(0.5f);
  c->SetIsTrigger(trigger);
  g->AddComponent<ContactLog>();
  return g;
}

// A trigger circle with no body at all.
GameObject* Loose(Scene& s, const std::string& name, Vec2 at, float radius = 0.5f) {
  GameObject* g = s.CreateObject(name);
  g->transform().SetPosition(at);
  auto* c = g->AddComponent<CircleCollider2D>();
  c->SetRadius(radius);
  c->SetIsTrigger(true);
  g->AddComponent<ContactLog>();
  return g;
}

ContactLog* LogOf(GameObject* g) {
  return g->GetComponent<ContactLog>();
}

GameObject* Ground(Scene& s) {
  GameObject* g = s.CreateObject("ground");
  g->SetTag("Ground");
  // With a height of 1 around y = -1 the top is at -0.5, so a ball of radius 0.5 comes to rest
  // with its centre at y = 0.
  g->transform().SetPosition(Vec2{0, -1});
  g->AddComponent<BoxCollider2D>()->SetSize({20, 1});
  g->AddComponent<ContactLog>();
  return g;
}

using Physics = EngineTest;

TEST_F(Physics, TriggerEnterStayExitReachBothSides) {
  Scene& s = Load();
  GameObject* shot = Body(s, "shot", {-3, 0}, true);
  GameObject* enemy = Body(s, "enemy", {0, 0}, false, BodyType::Kinematic);
  shot->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
  // Half a second at 10 a second carries the shot about 5, from x = -3 to about 2. It overlaps the
  // enemy between -1 and 1, so enter, stay and exit all fall inside the run.
  Frames(30);  // passes through the enemy and out
  auto* sl = shot->GetComponent<ContactLog>();
  auto* el = enemy->GetComponent<ContactLog>();
  EXPECT_EQ(sl->Count("enter:enemy"), 1);
  EXPECT_EQ(el->Count("enter:shot"), 1);
  EXPECT_GT(sl->Count("stay:enemy"), 0);
  EXPECT_EQ(el->Count("exit:shot"), 1);
  // One trigger in the pair is enough to make it a trigger contact, even though the enemy's own
  // circle is solid.
  EXPECT_EQ(sl->Count("collide:enemy"), 0);
}

TEST_F(Physics, CollisionEnterAndGravityOnSolidBodies) {
  Scene& s = Load();
  Ground(s);
  GameObject* ball = Body(s, "ball", {0, 2}, false, BodyType::Dynamic, 1);
  // Falling 2 units takes about 0.64 seconds, so the two seconds here leave time to settle.
  Frames(120);
  EXPECT_EQ(ball->GetComponent<ContactLog>()->Count("collide:ground"), 1);
  EXPECT_EQ(s.Find("ground")->GetComponent<ContactLog>()->Count("collide:ball"), 1);
  EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);  // resting on the ground's top
}

// An enemy's hit punch scales it up and eases it back over several steps: a mage leaning on it
// must not be reported as touching it anew at each of them, and a trigger inside it neither.
TEST_F(Physics, RescalingKeepsTouchingPairsTouching) {
  Scene& s = Load();
  Ground(s);
  GameObject* ball = Body(s, "ball", {0, 2}, false, BodyType::Dynamic, 1);
  Body(s, "sensor", {0, -1}, true, BodyType::Kinematic);
  Frames(120);  // resting on the ground, the sensor inside the ground
  auto* ground_log = s.Find("ground")->GetComponent<ContactLog>();
  ASSERT_EQ(ground_log->Count("collide:ball"), 1);
  ASSERT_EQ(ground_log->Count("enter:sensor"), 1);
  GameObject* ground = s.Find("ground");
  for (int i = 0; i < 10; ++i) {
    // Runs from 1.1 down to 1.01, a new size in each frame. Replacing a shape could end its
    // contacts and start them again, which would show up below as extra entries.
    float k = 1.1f - 0.01f * static_cast<float>(i);
    ground->transform().SetLocalScale({k, k, 1});
    ball->transform().SetLocalScale({k, k, 1});
    Frames(1);
  }
  EXPECT_EQ(ground_log->Count("collide:ball"), 1);
  EXPECT_EQ(ball->GetComponent<ContactLog>()->Count("collide:ground"), 1);
  EXPECT_EQ(ground_log->Count("enter:sensor"), 1);
  EXPECT_EQ(ground_log->Count("exit:sensor"), 0);
  // The new shape is the one that counts: grown wide, the ground reaches a body off its end.
  Body(s, "far", {14, -0.3f}, false, BodyType::Dynamic, 0);
  Frames(1);
  EXPECT_EQ(ground_log->Count("collide:far"), 0);
  // The body's left edge is at 13.5. The ground's half width grows from about 10.1 to 16 and
  // passes it, and the body's lowest point, -0.8, lies below the ground's top at -0.5, so they now
  // overlap.
  ground->transform().SetLocalScale({1.6f, 1, 1});
  Frames(2);
  EXPECT_EQ(ground_log->Count("collide:far"), 1);
}

TEST_F(Physics, LayerMatrixFiltersContactsAndQueriesUseMasks) {
  Layers::SetName(8, "Enemy");
  Layers::SetName(9, "Projectile");
  Layers::IgnoreLayerCollision(9, 9);
  Scene& s = Load();
  GameObject* a = Body(s, "a", {0, 0}, true);
  GameObject* b = Body(s, "b", {0.2f, 0}, true);
  GameObject* e = Body(s, "e", {5, 0}, false, BodyType::Kinematic);
  // Layers are set after the bodies exist but before the first step, so the pair must already be
  // filtered when contacts are first looked for.
  a->SetLayer(9);
  b->SetLayer(9);
  e->SetLayer(8);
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
  // The large circle of radius 6 covers a, b and e when every layer counts and e alone under the
  // enemy mask; the last circle is nearly 4 away from the closest centre.
  for (const Case& c : cases)
    EXPECT_EQ(phys.OverlapCircleAll(c.center, c.radius, c.mask).size(), c.hits)
        << c.center.x << "," << c.center.y << " r=" << c.radius;

  // The ray starts at x = -5 and meets the enemy's left edge at 5 - 0.5 = 4.5, after 9.5 units.
  // The mask lets it pass a and b, which lie in its way.
  RaycastHit2D hit = phys.Raycast({-5, 0}, {1, 0}, 20, enemies);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), e);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-3);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
  // A length of 5 ends the ray at x = 0, still 4.5 short of the enemy's edge.
  EXPECT_FALSE(phys.Raycast({-5, 0}, {1, 0}, 5, enemies));  // too short
  RaycastHit2D nearest = phys.Raycast({-5, 0}, {1, 0}, 20);
  ASSERT_TRUE(nearest);
  // The edge of a is at -0.5 and that of b at -0.3, so a comes first. Both are triggers, so rays
  // find triggers as well as solids.
  EXPECT_EQ(nearest.collider->gameObject(), a);  // the nearest on any layer
}

TEST_F(Physics, DisabledColliderStopsContactsAndQueries) {
  Scene& s = Load();
  GameObject* e = Body(s, "e", {0, 0}, false, BodyType::Kinematic);
  Frames(1);
  EXPECT_EQ(s.physics().OverlapCircleAll({0, 0}, 0.1f).size(), 1u);
  // No frame runs between these changes and the queries, so each query has to see the collider's
  // state as it is at that moment.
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
    // Makes a new body while contacts are being handed out, and the two Destroy calls below then
    // take away both sides of the contact being handled.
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
    burst->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    burst->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
  });
  // Twenty pairs in rows 2 apart, more than the circles' width of 1, so each shot meets its own
  // enemy and all the handlers run in the same step.
  for (int i = 0; i < 20; ++i) {
    GameObject* shot = Body(s, "shot" + std::to_string(i), {-2.0f, i * 2.0f}, true);
    shot->GetComponent<Rigidbody2D>()->SetVelocity({8, 0});
    shot->AddComponent<Exploder>()->burst = burst;
    Body(s, "enemy" + std::to_string(i), {0, i * 2.0f}, false, BodyType::Kinematic);
  }
  Frames(60);
  // The shots and enemies carry the same default tag as the bursts, so a count of 20 also shows
  // that the other 40 objects are gone.
  EXPECT_EQ(s.FindGameObjectsWithTag("Untagged").size(), 20u);  // the 20 bursts remain
  for (GameObject* g : s.FindGameObjectsWithTag("Untagged")) EXPECT_EQ(g->name, "burst");
  // The world's own count has to agree: a body left behind by a destroyed shot or enemy would
  // raise it above 20.
  EXPECT_EQ(s.physics().bodyCount(), 20);
}

TEST_F(Physics, ImpulseAndForce) {
  Scene& s = Load();
  GameObject* a = Body(s, "a", {0, 0}, false);
  GameObject* b = Body(s, "b", {0, 5}, false);
  a->GetComponent<Rigidbody2D>()->SetMass(2);
  a->GetComponent<Rigidbody2D>()->AddForce({4, 0}, ForceMode::Impulse);
  // An impulse changes the speed at once, before any step: 4 on a mass of 2 gives 2.
  EXPECT_NEAR(a->GetComponent<Rigidbody2D>()->velocity().x, 2.0f, 1e-4);  // impulse / mass
  for (int i = 0; i < 50; ++i) {
    // A force lasts for one step, so it is given again before each of the 50 steps of 0.02
    // seconds.
    b->GetComponent<Rigidbody2D>()->AddForce({1, 0});
    engine->Frame(0.02f);
  }
  EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->velocity().x, 1.0f, 1e-3);  // 1 N for 1 s on 1 kg
  // One second at the speed of 2 that the impulse gave it; a has no gravity or drag to change
  // that.
  EXPECT_NEAR(a->transform().position().x, 2.0f, 1e-2);
}

TEST_F(Physics, BodySettingsApplyWheneverSet) {
  GameObject* tmpl = nullptr;
  Scene& s = Load([&](Scene& sc) {
    tmpl = sc.CreateTemplate("kinematic");
    tmpl->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
    tmpl->AddComponent<CircleCollider2D>();
  });
  // Gravity is left on here, so a body whose setting had no effect would fall and fail the checks
  // on y. Radius 0.25 at a spacing of 2 keeps the bodies apart.
  auto make = [&](float x) {
    GameObject* g = s.CreateObject("b");
    g->transform().SetPosition(Vec2{x, 0});
    auto* rb = g->AddComponent<Rigidbody2D>();
    g->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    return rb;
  };
  // Set right after AddComponent, when the body exists already.
  Rigidbody2D* kinematic = make(0);
  kinematic->SetBodyType(BodyType::Kinematic);
  Rigidbody2D* floating = make(2);
  floating->SetGravityScale(0);
  Rigidbody2D* copy = s.Instantiate(tmpl, Vec3{4, 0}, 0)->GetComponent<Rigidbody2D>();
  Rigidbody2D* dragged = make(6);
  Rigidbody2D* free_body = make(8);
  Rigidbody2D* spun = make(10);
  Frames(1);
  // And set after the body has stepped.
  for (Rigidbody2D* rb : {dragged, free_body, spun}) {
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
  }
  dragged->SetLinearDrag(5);
  // Set before the rotation is frozen on purpose of the check below: Box2D works the mass out anew
  // from the fixtures when fixed rotation changes, so the chosen mass has to be put back after it.
  spun->SetMass(4);
  spun->SetFreezeRotation(true);
  spun->SetBullet(true);
  // Given after the freeze, so it must leave the angular speed at zero.
  spun->AddTorque(10, ForceMode::Impulse);
  spun->AddForce({4, 0}, ForceMode::Impulse);
  Frames(30);
  EXPECT_EQ(kinematic->body()->GetType(), b2_kinematicBody);
  EXPECT_EQ(kinematic->position().y, 0.0f);
  EXPECT_EQ(copy->bodyType(), BodyType::Kinematic);
  EXPECT_EQ(copy->position().y, 0.0f);
  EXPECT_NEAR(floating->position().y, 0.0f, 1e-6);
  // In half a second a drag of 5 takes off most of the speed, about a factor of 1 / 1.1 for each
  // of some 25 steps, so half is a wide margin.
  EXPECT_LT(dragged->velocity().x, 0.5f * free_body->velocity().x);
  EXPECT_EQ(spun->angularVelocity(), 0.0f);
  EXPECT_NEAR(spun->velocity().x, 2.0f, 1e-4);  // 1 m/s + 4 N s on 4 kg: the mass survived
  EXPECT_TRUE(spun->body()->IsBullet());
  EXPECT_FLOAT_EQ(spun->angularDrag(), 0.05f);
}

TEST_F(Physics, ColliderSettingsApplyWheneverSet) {
  Scene& s = Load();
  Ground(s);
  GameObject* ball = Body(s, "ball", {0, 3}, false, BodyType::Dynamic, 1);
  GameObject* post = s.CreateObject("post");
  auto* box = post->AddComponent<BoxCollider2D>();
  auto* circle = post->AddComponent<CircleCollider2D>();
  Frames(1);
  auto& phys = s.physics();
  // A tiny circle stands in for a point, so each call tells how many colliders cover that place.
  auto hits_at = [&](Vec2 p) { return phys.OverlapCircleAll(p, 0.01f).size(); };
  post->transform().SetPosition(Vec2{20, 20});
  box->SetSize({4, 1});  // seen by the very next query
  // The box now reaches x = 22. The circle still has its first size and isn't found here, which
  // gives a count of 1 rather than 2.
  EXPECT_EQ(hits_at({21.8f, 20}), 1u);
  circle->SetRadius(3);
  EXPECT_EQ(hits_at({20, 22.9f}), 1u);
  circle->SetOffset({0, 10});
  EXPECT_EQ(hits_at({20, 32.9f}), 1u);
  // With the offset the circle's centre is at y = 30 and its lower edge at 27, so the place it
  // covered a moment ago is empty again.
  EXPECT_EQ(hits_at({20, 22.9f}), 0u);
  auto* ground = s.Find("ground")->GetComponent<BoxCollider2D>();
  ground->SetFriction(0.9f);
  ground->SetBounciness(0.25f);
  EXPECT_FLOAT_EQ(ground->fixture()->GetFriction(), 0.9f);
  EXPECT_FLOAT_EQ(ground->fixture()->GetRestitution(), 0.25f);
  // A solid floor turned into a trigger lets the ball through and reports it.
  ground->SetIsTrigger(true);
  // A second and a half is enough to fall from y = 3 well past the floor, so the ball would rest
  // at 0 if the floor were still solid.
  Frames(90);
  EXPECT_LT(ball->transform().position().y, -2.0f);
  EXPECT_EQ(LogOf(ball)->Count("collide:ground"), 0);
  EXPECT_EQ(LogOf(ball)->Count("enter:ground"), 1);
}

// Destroys its object in the FixedUpdate of a chosen step, and notes what reaches it (in a
// record that outlives it).
struct Doomed : ComponentT<Doomed> {
  struct Record {
    int fixed = 0, updates = 0, destroyed = 0;
  };
  // Points at a record in the test, which must outlive this component because OnDestroy still
  // writes to it.
  Record* record = nullptr;
  // At -1 no step matches, so the object stays until a test picks a step.
  long destroy_at = -1;
  void FixedUpdate() override {
    // Counted before the object is destroyed, so the step in which it goes is included.
    ++record->fixed;
    if (Time::stepCount() == destroy_at) scene()->Destroy(gameObject());
  }
  void Update() override { ++record->updates; }
  void LateUpdate() override { ++record->updates; }
  void OnDestroy() override { ++record->destroyed; }
};

// Looks for the doomed object in every later step: queries, and whether its body still steps.
struct Looker : ComponentT<Looker> {
  // A reference that may empty, tested before use, because the body can be gone while the looker
  // still runs.
  Ref<Rigidbody2D> target;
  std::vector<std::string> seen;
  void FixedUpdate() override {
    // Where only the doomed object's own circle is.
    auto& phys = scene()->physics();
    // Three signs for each step: the number of colliders found, then r if the ray hit, then b if
    // the body is enabled. The watcher's circle begins at x = -0.2 and the child's box at -0.1, so
    // neither reaches the tested place around -0.35.
    seen.push_back(std::to_string(phys.OverlapCircleAll({-0.35f, 0}, 0.05f).size()) +
                   (phys.Raycast({-0.35f, -5}, {0, 1}, 10) ? "r" : "-") +
                   (target && target->body()->IsEnabled() ? "b" : "-"));
  }
};

TEST_F(Physics, DestroyedObjectLeavesPlayAtOnce) {
  Scene& s = Load();
  GameObject* victim = Body(s, "victim", {0, 0}, false, BodyType::Kinematic);
  // A collider on a child, so that more than the object's own circle has to leave play with it.
  victim->CreateChild("part")->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
  Doomed::Record seen_by_victim;
  auto* doomed = victim->AddComponent<Doomed>();
  doomed->record = &seen_by_victim;
  GameObject* watcher = Loose(s, "watcher", {0.3f, 0});
  GameObject* looker = s.CreateObject("looker");
  auto* look = looker->AddComponent<Looker>();
  look->target = victim->GetComponent<Rigidbody2D>();
  Frames(1, 0.02f);
  ASSERT_EQ(LogOf(watcher)->Count("enter:victim"), 1);
  look->seen.clear();
  // A copy of the counts so far, so the checks below measure this one long frame.
  Doomed::Record before = seen_by_victim;
  // Counted from the step just done, so this names the second of the next frame's five steps.
  doomed->destroy_at = Time::stepCount() + 2;
  Frames(1, 0.1f);  // five steps: the victim goes in the second
  // The first two steps reach the object and the other three don't, although it isn't torn down
  // until the frame ends.
  EXPECT_EQ(seen_by_victim.fixed, before.fixed + 2);
  // Update and LateUpdate come after the steps, and by then the object is out of play, so neither
  // count goes up.
  EXPECT_EQ(seen_by_victim.updates, before.updates);
  EXPECT_EQ(seen_by_victim.destroyed, 1);  // at the end of the frame
  // The looker runs after the victim in each step.
  EXPECT_EQ(look->seen, (std::vector<std::string>{"1rb", "0--", "0--", "0--", "0--"}));
  EXPECT_EQ(LogOf(watcher)->Count("exit:victim"), 1);
  EXPECT_EQ(LogOf(watcher)->Count("stay:victim"), 1);  // the first step only
  EXPECT_EQ(s.Find("victim"), nullptr);
}

// Destroys its object's circle in the FixedUpdate of a chosen step.
struct DropsCircle : ComponentT<DropsCircle> {
  long at = -1;
  void FixedUpdate() override {
    // Takes the collider alone; the object, its body and its other components stay and go on
    // stepping.
    if (Time::stepCount() == at) scene()->Destroy(GetComponent<CircleCollider2D>());
  }
};

TEST_F(Physics, DestroyedColliderLeavesPlayAtOnce) {
  Scene& s = Load();
  GameObject* victim = Body(s, "victim", {0, 0}, false, BodyType::Kinematic);
  auto* drop = victim->AddComponent<DropsCircle>();
  GameObject* watcher = Loose(s, "watcher", {0.3f, 0});
  auto* look = s.CreateObject("looker")->AddComponent<Looker>();
  look->target = victim->GetComponent<Rigidbody2D>();
  Frames(1, 0.02f);
  ASSERT_EQ(LogOf(watcher)->Count("enter:victim"), 1);
  look->seen.clear();
  drop->at = Time::stepCount() + 2;
  Frames(1, 0.1f);  // five steps: the circle goes in the second, its body stays
  // From the second step the query and the ray find nothing, while the last sign stays b because
  // the body itself is still enabled.
  EXPECT_EQ(look->seen, (std::vector<std::string>{"1rb", "0-b", "0-b", "0-b", "0-b"}));
  EXPECT_EQ(LogOf(watcher)->Count("exit:victim"), 1);
  EXPECT_EQ(LogOf(watcher)->Count("stay:victim"), 1);
  EXPECT_EQ(LogOf(victim)->Count("exit:watcher"), 0);  // what heard with the circle is gone
  EXPECT_EQ(victim->GetComponent<CircleCollider2D>(), nullptr);
}

TEST_F(Physics, BodyPoseReadsTheMoveAtOnce) {
  Scene& s = Load();
  auto* rb = Body(s, "mover", {0, 0}, false)->GetComponent<Rigidbody2D>();
  GameObject* carrier = s.CreateObject("carrier");
  // The rider's place comes from its parent: it sits 1 to the right of the carrier, so moving the
  // carrier moves a body whose own transform nobody touched.
  GameObject* rider = s.CreateObject("rider", carrier);
  rider->transform().SetLocalPosition(Vec3{1, 0, 0});
  auto* rider_rb = rider->AddComponent<Rigidbody2D>();
  rider_rb->SetBodyType(BodyType::Kinematic);
  Frames(1);
  rb->SetPosition({3, 4});
  rb->SetRotation(30);
  // The carrier has no body itself; the rider's body must still read 10 + 1 = 11 and -2 right
  // away.
  carrier->transform().SetPosition(Vec2{10, -2});
  // Before any step or query has pulled the moves.
  EXPECT_EQ(rb->position(), (Vec2{3, 4}));
  EXPECT_FLOAT_EQ(rb->rotation(), 30.0f);
  EXPECT_NEAR(rider_rb->position().x, 11.0f, 1e-5);
  EXPECT_NEAR(rider_rb->position().y, -2.0f, 1e-5);
  Frames(1);
  EXPECT_NEAR(rb->position().x, 3.0f, 1e-5);
  // After the frame the Box2D body itself holds the new place too, so the early answer and the
  // simulated one agree.
  EXPECT_NEAR(rb->body()->GetPosition().x, 3.0f, 1e-5);
  EXPECT_NEAR(rider_rb->body()->GetPosition().x, 11.0f, 1e-5);
}

TEST_F(Physics, IdsOfFreedRecordsNameNothing) {
  Scene& s = Load();
  GameObject* first = Body(s, "first", {0, 0}, false);
  // An id is an index and a generation. The index names a slot that can be used again, and the
  // generation tells its users apart.
  BodyId body = first->GetComponent<Rigidbody2D>()->bodyId();
  ShapeId shape = first->GetComponent<Collider2D>()->shapeId();
  ASSERT_NE(s.physics().BodyOf(body), nullptr);
  s.Destroy(first);
  Frames(1);
  EXPECT_EQ(s.physics().BodyOf(body), nullptr);
  // The next body and shape take the freed slots, under new generations.
  GameObject* second = Body(s, "second", {0, 0}, false);
  BodyId body2 = second->GetComponent<Rigidbody2D>()->bodyId();
  ShapeId shape2 = second->GetComponent<Collider2D>()->shapeId();
  EXPECT_EQ(body2.index, body.index);
  // The same slot under another generation: this difference lets an old id be told from the new
  // body's id.
  EXPECT_NE(body2.generation, body.generation);
  EXPECT_EQ(shape2.index, shape.index);
  // The slot is in use again, so a lookup by index alone would return the second body for the
  // first one's id.
  EXPECT_EQ(s.physics().BodyOf(body), nullptr);
  EXPECT_EQ(s.physics().AttachedRigidbody(shape), nullptr);
  Frames(1);
  EXPECT_EQ(s.physics().AttachedRigidbody(shape2), second->GetComponent<Rigidbody2D>());
}

// A shot that is spent on the first enemy it meets.
struct OneHit : ComponentT<OneHit> {
  // Static, since the shot is gone when the test reads it.
  static inline int hits = 0;
  void OnTriggerEnter2D(Collider2D* other) override {
    if (!other->CompareTag("Enemy")) return;
    ++hits;
    scene()->Destroy(gameObject());
  }
};

TEST_F(Physics, ShotSpentOnItsFirstEnemyHitsOneAtAnyFrameRate) {
  for (float dt : {0.02f, 0.1f}) {
    Time::Reset();
    engine = std::make_unique<Engine>();
    Scene& s = Load();
    for (float x : {0.0f, 0.6f, 1.2f})
      Body(s, "enemy", {x, 0}, false, BodyType::Kinematic)->SetTag("Enemy");
    // It meets the first enemy in its first step and would reach the second in its fourth.
    GameObject* shot = Body(s, "shot", {-1.1f, 0}, true);
    // At 10 a second the shot moves 0.2 a step: after one step it is at -0.9, within 1 of the
    // first enemy. After four it would be at -0.3, within 1 of the enemy at 0.6. In a frame of
    // five steps both come before the frame ends.
    shot->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    shot->AddComponent<OneHit>();
    OneHit::hits = 0;
    // Gives 30 frames of one step or 6 frames of five, the same 0.6 seconds in both runs.
    Frames(static_cast<int>(0.6f / dt + 0.5f), dt);
    EXPECT_EQ(OneHit::hits, 1) << "frame time " << dt;
  }
}

// Notes every contact an object hears, where the note outlives the object; the older one also
// destroys at its contacts: itself, or the one it touched.
struct Spender : ComponentT<Spender> {
  static inline std::vector<std::string> heard;
  bool spends = false;
  bool destroys_other = false;
  void Hear(const char* kind, GameObject* other) {
    // Written before anything is destroyed, while both names can still be read.
    heard.push_back(gameObject()->name + " " + kind + " " + other->name);
    // Asked for at every contact, so the spender may ask to destroy itself twice in one step, once
    // for each neighbour.
    if (spends) scene()->Destroy(destroys_other ? other : gameObject());
  }
  void OnTriggerEnter2D(Collider2D* other) override { Hear("enter", other->gameObject()); }
  void OnTriggerStay2D(Collider2D* other) override { Hear("stay", other->gameObject()); }
  void OnCollisionEnter2D(const Collision2D& c) override { Hear("collide", c.gameObject); }
  static int Count(const std::string& what) {
    return static_cast<int>(std::count(heard.begin(), heard.end(), what));
  }
};

// One way for the older object to spend itself or others. The two flags make four cases, and the
// name becomes part of the test's name.
struct SpendCase {
  const char* name;
  bool trigger;         // the colliders are triggers, not solids
  bool destroys_other;  // the older one destroys the others rather than itself
};

class StepContacts : public EngineTest, public ::testing::WithParamInterface<SpendCase> {};

// Contacts arrive in creation order: the older side goes first, and what it does to either side
// keeps neither from the contacts the same step found.
TEST_P(StepContacts, EveryContactOfAStepReachesBothSides) {
  const SpendCase c = GetParam();
  Spender::heard.clear();
  Scene& s = Load();
  // It sits in the middle with the others 0.6 away on either side, inside the touching distance of
  // 1. Those two are 1.2 apart, so they don't meet and every entry has the older one in it.
  GameObject* older = Body(s, "older", {0, 0}, c.trigger, BodyType::Kinematic);
  auto* spender = older->AddComponent<Spender>();
  spender->spends = true;
  spender->destroys_other = c.destroys_other;
  // Two things the older one touches in the same first step.
  Body(s, "newer", {0.6f, 0}, c.trigger)->AddComponent<Spender>();
  Body(s, "newest", {-0.6f, 0}, c.trigger)->AddComponent<Spender>();
  Frames(1, 0.02f);
  // The spaces around the kind match the text that Hear puts together, since Count compares whole
  // entries.
  const std::string kind = c.trigger ? " enter " : " collide ";
  for (const char* other : {"newer", "newest"}) {
    EXPECT_EQ(Spender::Count(std::string(other) + kind + "older"), 1) << c.name << " " << other;
    EXPECT_EQ(Spender::Count("older" + kind + other), 1) << c.name << " " << other;
  }
  // What went takes part in no later step.
  const size_t first_step = Spender::heard.size();
  Frames(3, 0.02f);
  EXPECT_EQ(Spender::heard.size(), first_step) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Physics, StepContacts,
                         ::testing::Values(SpendCase{"trigger_self", true, false},
                                           SpendCase{"trigger_other", true, true},
                                           SpendCase{"solid_self", false, false},
                                           SpendCase{"solid_other", false, true}),
                         [](const ::testing::TestParamInfo<SpendCase>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(Physics, ChildCollidersAndBodiesMoveWithTheirParent) {
  Scene& s = Load();
  GameObject* enemy = Body(s, "enemy", {10, 0}, false, BodyType::Kinematic);
  GameObject* carrier = s.CreateObject("carrier");
  GameObject* probe = carrier->CreateChild("probe");
  probe->transform().SetLocalPosition({1, 0, 0});
  auto* trigger = probe->AddComponent<CircleCollider2D>();
  trigger->SetRadius(0.25f);
  trigger->SetIsTrigger(true);
  probe->AddComponent<ContactLog>();
  GameObject* rider = carrier->CreateChild("rider");
  rider->transform().SetLocalPosition({0, -3, 0});
  auto* rider_body = rider->AddComponent<Rigidbody2D>();
  rider_body->SetBodyType(BodyType::Kinematic);
  rider->AddComponent<CircleCollider2D>();
  Frames(1);
  auto& phys = s.physics();
  // Looks for one given collider among the hits, because the enemy's circle covers the same place
  // and a plain count would mix the two.
  auto found = [&](Vec2 p, Collider2D* c) {
    auto hits = phys.OverlapCircleAll(p, 0.05f);
    return std::find(hits.begin(), hits.end(), c) != hits.end();
  };
  carrier->transform().SetPosition(Vec2{9, 0});
  // The probe is 1 to the right of the carrier, so it is now at (10, 0). This query runs before
  // any frame and has to take in the parent's move itself.
  EXPECT_TRUE(found({10, 0}, trigger));
  Frames(1);
  EXPECT_EQ(LogOf(probe)->Count("enter:enemy"), 1);
  EXPECT_EQ(LogOf(enemy)->Count("enter:probe"), 1);
  EXPECT_NEAR(rider_body->position().x, 9.0f, 1e-5);
  EXPECT_NEAR(rider_body->position().y, -3.0f, 1e-5);
  carrier->transform().SetRotation(90);
  // A quarter turn takes the probe's offset (1, 0) to (0, 1), which puts it at (9, 1).
  EXPECT_TRUE(found({9, 1}, trigger));
  EXPECT_FALSE(found({10, 0}, trigger));
  // The rider's offset (0, -3) turns into (3, 0), so it ends at x = 9 + 3 = 12.
  EXPECT_NEAR(rider_body->position().x, 12.0f, 1e-4);
  carrier->transform().SetLocalScale({2, 2, 1});
  // The probe is now centred at (9, 2) with a radius of 0.5, so it reaches y = 2.5. At its old
  // size it would have ended at 2.25.
  EXPECT_TRUE(found({9, 2.45f}, trigger));  // twice as far out and twice as large
  Frames(1);
  // From (9, 2) to the enemy at (10, 0) is about 2.2, more than the two radii of 0.5 together, so
  // the contact ends.
  EXPECT_EQ(LogOf(enemy)->Count("exit:probe"), 1);

  // A trigger on a child of a moving body rides along with it.
  GameObject* runner = Body(s, "runner", {0, 20}, false);
  GameObject* sensor = Loose(s, "sensor", {1, 20}, 0.25f);
  sensor->transform().SetParent(&runner->transform());
  runner->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
  Frames(30);
  // The sensor kept its place when it was given a parent, 1 to the right of the runner, so that is
  // where it is looked for after the ride.
  Vec2 now = runner->transform().position().xy() + Vec2{1, 0};
  EXPECT_TRUE(found(now, sensor->GetComponent<Collider2D>()));
  EXPECT_EQ(sensor->GetComponent<Collider2D>()->attachedRigidbody(),
            runner->GetComponent<Rigidbody2D>());
}

TEST_F(Physics, LayerChangesAndMatrixChangesRefilterAtOnce) {
  Layers::SetName(8, "Enemy");
  Layers::SetName(9, "Projectile");
  // Enemy and Projectile ignore each other from here on, so the overlapping pair below starts out
  // without a contact.
  Layers::IgnoreLayerCollision(8, 9);
  Scene& s = Load();
  GameObject* enemy = Body(s, "enemy", {0, 0}, false, BodyType::Kinematic);
  enemy->SetLayer(8);
  GameObject* shot = Loose(s, "shot", {0.3f, 0});
  shot->SetLayer(9);
  Frames(2);
  EXPECT_EQ(LogOf(shot)->Count("enter:enemy"), 0);
  shot->SetLayer(0);  // neither moved: only a refilter can start the contact
  Frames(1);
  EXPECT_EQ(LogOf(shot)->Count("enter:enemy"), 1);
  // Changes the matrix and no object: the enemy is on layer 8 and the shot now on 0, so the
  // running contact has to end.
  Layers::IgnoreLayerCollision(8, 0);
  Frames(1);
  EXPECT_EQ(LogOf(enemy)->Count("exit:shot"), 1);

  // Solid against solid: the matrix is the fixtures' category and mask bits.
  Ground(s);
  GameObject* ball = Body(s, "ball", {5, 0.2f}, false, BodyType::Dynamic, 1);
  Frames(30);
  EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);
  // Box2D returns its filter data by reference, so these two show the bits as they are at each
  // later check without being fetched again.
  const b2Filter& fb = ball->GetComponent<Collider2D>()->fixture()->GetFilterData();
  const b2Filter& fg = s.Find("ground")->GetComponent<Collider2D>()->fixture()->GetFilterData();
  EXPECT_NE(fb.categoryBits & fg.maskBits, 0);
  ball->SetLayer(8);
  // Nothing on the default layer is near (5, 0): the ball has just left that layer and the
  // ground's top is 0.5 below.
  EXPECT_TRUE(s.physics().OverlapCircleAll({5, 0}, 0.1f, Layers::GetMask({"Default"})).empty());
  EXPECT_EQ(fb.categoryBits & fg.maskBits, 0);  // refiltered by that query
  Frames(30);
  EXPECT_LT(ball->transform().position().y, -1.0f);  // the ground no longer holds it
}

TEST_F(Physics, TriggersMeetTriggersOfTheLayersTheyMoveTo) {
  Layers::SetName(9, "Projectile");
  // Layer 9 ignores itself, so two overlapping triggers on it stay silent until one of them moves
  // to another layer.
  Layers::IgnoreLayerCollision(9, 9);
  Scene& s = Load();
  GameObject* a = Loose(s, "a", {10, 0});
  GameObject* b = Loose(s, "b", {10.1f, 0});
  a->SetLayer(9);
  b->SetLayer(9);
  Frames(2);
  EXPECT_EQ(LogOf(a)->Count("enter:b"), 0);
  b->SetLayer(0);  // out of the shots' kind: now they meet
  Frames(1);
  EXPECT_EQ(LogOf(a)->Count("enter:b"), 1);
  EXPECT_EQ(s.physics().OverlapCircleAll({10, 0}, 0.5f).size(), 2u);
  b->SetLayer(9);
  Frames(1);
  EXPECT_EQ(LogOf(a)->Count("exit:b"), 1);
  // Queries go by their mask and not by the matrix, so both circles are still found although they
  // ignore each other again.
  EXPECT_EQ(s.physics().OverlapCircleAll({10, 0}, 0.5f).size(), 2u);
}

TEST_F(Physics, TriggersNeedNoBody) {
  // Moved by its own FixedUpdate, like the game's shots.
  struct Mover : ComponentT<Mover> {
    // Moves the transform directly by 0.2 a step, so no velocity or body helps the contacts to be
    // found.
    void FixedUpdate() override { transform().Translate({0.2f, 0}); }
  };
  Scene& s = Load();
  GameObject* shot = Loose(s, "shot", {-3, 0}, 0.1f);
  shot->AddComponent<Mover>();
  GameObject* enemy = Body(s, "enemy", {0, 0}, false, BodyType::Kinematic);
  GameObject* wall = Ground(s);
  wall->transform().SetPosition(Vec2{3, 0});
  wall->GetComponent<BoxCollider2D>()->SetSize({1, 3});
  GameObject* area = Loose(s, "area", {6, 0});
  // About 58 steps of 0.2 carry the shot from -3 to about 8.6, past the area, which ends at 6.5.
  // All three exits fall inside the run.
  Frames(70);
  for (const char* other : {"enemy", "ground", "area"}) {
    EXPECT_EQ(LogOf(shot)->Count(std::string("enter:") + other), 1) << other;
    EXPECT_EQ(LogOf(shot)->Count(std::string("exit:") + other), 1) << other;
    EXPECT_GT(LogOf(shot)->Count(std::string("stay:") + other), 0) << other;
  }
  EXPECT_EQ(LogOf(enemy)->Count("enter:shot"), 1);
  EXPECT_EQ(LogOf(area)->Count("exit:shot"), 1);
  EXPECT_EQ(LogOf(wall)->Count("enter:shot"), 1);
  // The wall has a solid collider and no Rigidbody2D, and it still counts as one body.
  EXPECT_EQ(s.physics().bodyCount(), 2);  // the enemy's and the wall's: triggers have none
}

TEST_F(Physics, TriggersMeetSolidsHoweverFarApartTheyAre) {
  Scene& s = Load();
  // Places tens of thousands of units apart, with some below zero, so finding pairs can't depend
  // on a small or positive range.
  std::vector<Vec2> places = {{0, 0}, {90000, 0}, {90000, 70000}, {-3, 60000}};
  std::vector<GameObject*> shots;
  for (size_t i = 0; i < places.size(); ++i) {
    Body(s, "solid" + std::to_string(i), places[i], false, BodyType::Kinematic);
    // The shot is 0.4 from its solid and the radii add up to 0.7. Near 90000 a float still moves
    // in steps of about 0.008, so the overlap holds there too.
    shots.push_back(Loose(s, "shot" + std::to_string(i), places[i] + Vec2{0.4f, 0}, 0.2f));
  }
  // Midway between the far corners, where there is nothing to touch; it must stay silent.
  GameObject* nowhere = Loose(s, "nowhere", {45000, 35000}, 0.2f);
  Frames(2);
  for (size_t i = 0; i < shots.size(); ++i)
    EXPECT_EQ(LogOf(shots[i])->Count("enter:solid" + std::to_string(i)), 1) << i;
  EXPECT_TRUE(LogOf(nowhere)->events.empty());
}

TEST_F(Physics, RemovedTriggerEndsItsContacts) {
  Scene& s = Load();
  GameObject* enemy = Body(s, "enemy", {0, 0}, false, BodyType::Kinematic);
  GameObject* gone = Loose(s, "gone", {0.2f, 0});
  // What the destroyed side hears, kept past its end.
  struct Outliving : ComponentT<Outliving> {
    // Points to a vector in the test, since this component is destroyed with its object before the
    // check.
    std::vector<std::string>* heard = nullptr;
    void OnTriggerExit2D(Collider2D* o) override { heard->push_back(o->gameObject()->name); }
  };
  std::vector<std::string> gone_heard;
  gone->AddComponent<Outliving>()->heard = &gone_heard;
  GameObject* off = Loose(s, "off", {-0.2f, 0});
  GameObject* hidden = Loose(s, "hidden", {0, 0.2f});
  // One step gives each trigger its enter and no stay yet, so a stay counted later could come just
  // from a trigger that was already taken out.
  Frames(1, 0.02f);
  ASSERT_EQ(LogOf(enemy)->Count("enter:gone"), 1);
  // Three ways out of play: the object destroyed, the collider switched off and the object hidden.
  // The enemy has to hear one exit for each.
  s.Destroy(gone);
  off->GetComponent<Collider2D>()->SetEnabled(false);
  hidden->SetActive(false);
  Frames(3);
  for (const char* name : {"gone", "off", "hidden"}) {
    EXPECT_EQ(LogOf(enemy)->Count(std::string("exit:") + name), 1) << name;
    EXPECT_EQ(LogOf(enemy)->Count(std::string("stay:") + name), 0) << name;
  }
  EXPECT_TRUE(gone_heard.empty());                // destroyed: it hears nothing
  EXPECT_EQ(LogOf(off)->Count("exit:enemy"), 1);  // its object is still in play
  off->GetComponent<Collider2D>()->SetEnabled(true);
  Frames(1);
  // The enter from the first step and another from now: switching the collider on again starts a
  // new contact.
  EXPECT_EQ(LogOf(enemy)->Count("enter:off"), 2);
}

TEST_F(Physics, ContactsArriveInCreationOrderWhateverTheHandles) {
  Scene& s = Load();
  // Leave free handle slots behind so the colliders below get slots out of creation order.
  std::vector<GameObject*> spare;
  for (int i = 0; i < 8; ++i) spare.push_back(s.CreateObject("spare"));
  for (GameObject* g : spare) s.Destroy(g);
  Frames(1);
  GameObject* enemy = Body(s, "enemy", {0, 0}, false, BodyType::Kinematic);
  std::vector<std::string> names = {"t0", "t1", "t2", "t3", "t4", "t5"};
  for (size_t i = 0; i < names.size(); ++i)
    Loose(s, names[i], {0.1f * static_cast<float>(i), 0.1f}, 0.3f);
  // With the earlier frame this makes four frames of 1/60 second, which hold three steps of 0.02
  // seconds: one with the enters and two with stays, hence the two rounds expected below.
  Frames(3);
  std::vector<std::string> expected;
  for (int round = 0; round < 2; ++round)
    for (auto& n : names) expected.push_back("stay:" + n);
  std::vector<std::string> stays;
  // Only the stays are compared here, six in each step, in the order the triggers were made.
  for (auto& e : LogOf(enemy)->events)
    if (e.rfind("stay:", 0) == 0) stays.push_back(e);
  EXPECT_EQ(stays, expected);
}

// A body with no solid collider is moved by the world itself; it must move as Box2D would move
// it, to the bit, whatever its settings.
struct LightCase {
  // The settings and starting motion of one body; each case brings a different part of Box2D's
  // motion rules into play.
  const char* name;
  BodyType type;
  float gravity, drag, angular_drag;
  Vec2 velocity, force;  // the force is applied at every step
  float spin;            // degrees per second
};

class LightBodies : public EngineTest, public ::testing::WithParamInterface<LightCase> {};

struct Pusher : ComponentT<Pusher> {
  Vec2 force{};
  void FixedUpdate() override {
    // A zero force is left out here and for the twin below, so both bodies get the same calls;
    // waking a resting body with an empty push would spoil the sleeping case.
    if (force.x != 0 || force.y != 0) GetComponent<Rigidbody2D>()->AddForce(force);
  }
};

TEST_P(LightBodies, MoveAsBox2DMovesThem) {
  const LightCase& k = GetParam();
  Scene& s = Load();
  GameObject* g = s.CreateObject("light");
  g->transform().SetPosition(Vec2{0.3f, 1.7f});
  auto* rb = g->AddComponent<Rigidbody2D>();
  rb->SetBodyType(k.type);
  rb->SetGravityScale(k.gravity);
  rb->SetLinearDrag(k.drag);
  rb->SetAngularDrag(k.angular_drag);
  auto* trigger = g->AddComponent<CircleCollider2D>();
  // A trigger isn't a solid collider, so the body stays one that the world moves itself, which the
  // check below makes sure of.
  trigger->SetIsTrigger(true);
  g->AddComponent<Pusher>()->force = k.force;
  rb->SetVelocity(k.velocity);
  rb->SetAngularVelocity(k.spin);
  ASSERT_TRUE(s.physics().MovesItself(rb->bodyId()));

  // The same body alone in a bare Box2D world.
  b2World bare(b2Vec2(0, -9.81f));
  b2BodyDef d;
  // The twin gets its type, place, gravity and drag from the same values as the first body.
  d.type = rb->body()->GetType();
  d.position.Set(0.3f, 1.7f);
  d.gravityScale = k.gravity;
  d.linearDamping = k.drag;
  d.angularDamping = k.angular_drag;
  b2Body* twin = bare.CreateBody(&d);
  b2MassData md;
  // The twin has no fixtures to work a mass out from, so it takes the mass, centre and inertia of
  // the first body.
  rb->body()->GetMassData(&md);
  twin->SetMassData(&md);
  // Read back from the body rather than from the case, so the twin starts from the same bits, with
  // the spin already in Box2D's radians.
  twin->SetLinearVelocity(rb->body()->GetLinearVelocity());
  twin->SetAngularVelocity(rb->body()->GetAngularVelocity());

  // A frame as long as one step runs a single step, so the two worlds stay level and are compared
  // after every one of the 120.
  for (int step = 0; step < 120; ++step) {
    engine->Frame(Time::kFixedDeltaTime);
    // Given before the twin's step, as Pusher gives it in FixedUpdate before the step of the
    // scene.
    if (k.force.x != 0 || k.force.y != 0) twin->ApplyForceToCenter(b2Vec2(k.force.x, k.force.y), true);
    bare.Step(Time::kFixedDeltaTime, 8, 3);
    // Exact comparison on purpose: a tolerance would hide a different order of sums, which grows
    // over the steps.
    ASSERT_EQ(rb->position(), (Vec2{twin->GetPosition().x, twin->GetPosition().y})) << step;
    ASSERT_EQ(rb->rotation(), twin->GetAngle() * kRad2Deg) << step;
    ASSERT_EQ(rb->velocity(), (Vec2{twin->GetLinearVelocity().x, twin->GetLinearVelocity().y}))
        << step;
    // Falling asleep stops a body, so both have to do it in the same step.
    ASSERT_EQ(rb->body()->IsAwake(), twin->IsAwake()) << step;
  }
}

// The fast case moves 180 * 0.02 = 3.6 units a step sideways, over the 2 units Box2D allows by
// default, so the cut has to match as well. The resting case has strong drag, which slows it
// enough to sleep within the 2.4 seconds run.
INSTANTIATE_TEST_SUITE_P(
    Physics, LightBodies,
    ::testing::Values(LightCase{"falling", BodyType::Dynamic, 1, 0, 0.05f, {1.1f, 2.7f}, {}, 0},
                      LightCase{"pushed_and_dragged", BodyType::Dynamic, 0.37f, 0.3f, 0.5f,
                                {1.1f, 2.7f}, {3.3f, 1.9f}, 90},
                      LightCase{"faster_than_a_step_allows", BodyType::Dynamic, 0, 0, 0,
                                {180, -40}, {}, 4000},
                      LightCase{"coming_to_rest_and_sleeping", BodyType::Dynamic, 0, 20, 20,
                                {0.5f, 0}, {}, 10},
                      LightCase{"kinematic", BodyType::Kinematic, 1, 0, 0, {-2, 0.5f}, {}, 45}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Physics, ABodyThatTurnsSolidGoesOnFromWhereItWasMoved) {
  Scene& s = Load();
  Ground(s);
  GameObject* ball = Body(s, "ball", {0, 3}, true, BodyType::Dynamic, 1);
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->SetVelocity({1, 0});
  Frames(20);
  // Holds while the ball's collider is a trigger; turning it solid below hands the body over to
  // Box2D.
  ASSERT_TRUE(s.physics().MovesItself(rb->bodyId()));
  const Vec2 was = rb->position();
  const Vec2 going = rb->velocity();
  EXPECT_LT(was.y, 3.0f);
  ball->GetComponent<Collider2D>()->SetIsTrigger(false);
  // Twenty frames of 1/60 second hold 16 steps of 0.02 seconds, and the twenty-first completes the
  // 17th, so exactly one step lies between the two readings.
  Frames(1);
  EXPECT_FALSE(s.physics().MovesItself(rb->bodyId()));
  // One step on from where the world had moved it, at the speed it had.
  EXPECT_NEAR(rb->position().x, was.x + going.x * Time::kFixedDeltaTime, 1e-4);
  EXPECT_LT(rb->position().y, was.y);
  // Two more seconds for the fall to the ground, which the ball would pass through if it were
  // still a trigger.
  Frames(120);
  EXPECT_EQ(LogOf(ball)->Count("collide:ground"), 1);
  EXPECT_NEAR(ball->transform().position().y, -0.5f + 0.5f, 0.05f);  // resting on the ground
}

TEST_F(Physics, ABodyWhoseColliderIsOffFromTheStartStillFallsAndTakesImpulses) {
  Scene& s = Load();
  GameObject* a = Body(s, "a", {0, 5}, false, BodyType::Dynamic, 1);
  a->GetComponent<CircleCollider2D>()->SetEnabled(false);  // before it ever joined the body
  auto* rb = a->GetComponent<Rigidbody2D>();
  rb->AddForce({3, 0}, ForceMode::Impulse);
  // An impulse of 3 gives a speed of 3, so the body has a mass of 1 although no collider has given
  // it one.
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4);
  // One second of falling covers about 4.9 units, from y = 5 to near 0, so the limit of 1 is well
  // clear.
  for (int i = 0; i < 50; ++i) engine->Frame(0.02f);
  EXPECT_LT(a->transform().position().y, 1.0f);
}

}  // namespace
}  // namespace sw::test

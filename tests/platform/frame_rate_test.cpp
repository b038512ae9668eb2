/*
 * Plays one scripted fight three times over the same five seconds of game time, cut into frames of
 * one, two and five physics steps, and requires the three logs to match line for line. A Gun
 * copies a Bolt every third step, the Bolt takes a point from an enemy's Health and is spent, a
 * dying enemy leaves a drop, and a Basket below catches it. Hits, kills and catches go to one
 * shared static log stamped with the step count, which is cleared before each run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace sw::test {
namespace {

// What happened in a fight, step by step.
std::vector<std::string>& FightLog() {
  static std::vector<std::string> log;
  return log;
}

void Log(const std::string& what) {
  FightLog().push_back(std::to_string(Time::stepCount()) + " " + what);
}

struct Health : ComponentT<Health> {
  GameObject* drop = nullptr;
  int hp = 3;
  void RemoveHP(int damage) {
    // Once hp is used up, further hits change nothing, so an enemy logs one kill and leaves one
    // drop even if two bolts reach it in the same step.
    if (hp <= 0) return;
    hp -= damage;
    if (hp > 0) return;
    Log("kill " + gameObject()->name);
    scene()->Instantiate(drop, transform().position(), 0);
    scene()->Destroy(gameObject());
  }
};

// A shot with no body: it flies by its own FixedUpdate and is spent on the first enemy it meets.
struct Bolt : ComponentT<Bolt> {
  void FixedUpdate() override {
    transform().Translate({0.25f, 0});
    if (transform().position().x > 6) scene()->Destroy(gameObject());
  }
  void OnTriggerEnter2D(Collider2D* other) override {
    if (!other->CompareTag("Enemy")) return;
    Log("hit " + other->gameObject()->name + " by " + gameObject()->name);
    other->GetComponent<Health>()->RemoveHP(1);
    scene()->Destroy(gameObject());
  }
};

struct Gun : ComponentT<Gun> {
  GameObject* bolt = nullptr;
  int fired = 0;
  void FixedUpdate() override {
    if (Time::stepCount() % 3 != 0) return;
    // The row is taken before fired goes up, so bolt1 flies in row 0, bolt4 in row 3 and bolt5 in
    // row 0 again.
    float row = static_cast<float>(fired % 4);
    GameObject* b = scene()->Instantiate(bolt, Vec3{-3, row}, 0);
    b->name = "bolt" + std::to_string(++fired);
  }
};

// Where dropped pickups land.
struct Basket : ComponentT<Basket> {
  void OnTriggerEnter2D(Collider2D* other) override {
    if (!other->CompareTag("Pickup")) return;
    Log("caught drop of " + std::to_string(other->transform().position().x));
    scene()->Destroy(other->gameObject());
  }
};

void BuildFight(Scene& s) {
  GameObject* drop = s.CreateTemplate("drop");
  drop->SetTag("Pickup");
  drop->AddComponent<Rigidbody2D>();
  auto* dc = drop->AddComponent<CircleCollider2D>();
  dc->SetRadius(0.15f);
  dc->SetIsTrigger(true);
  GameObject* bolt = s.CreateTemplate("bolt");
  auto* bc = bolt->AddComponent<CircleCollider2D>();
  bc->SetRadius(0.1f);
  bc->SetIsTrigger(true);
  bolt->AddComponent<Bolt>();

  // Three columns close together: a bolt reaches the next one within a frame of five steps.
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 4; ++row) {
      GameObject* e = s.CreateObject("enemy" + std::to_string(col) + std::to_string(row));
      e->SetTag("Enemy");
      // Columns 0.6 apart with radius 0.25 leave a gap of 0.1, so the solid enemies don't push
      // each other.
      e->transform().SetPosition(Vec2{0.6f * static_cast<float>(col), static_cast<float>(row)});
      auto* rb = e->AddComponent<Rigidbody2D>();
      rb->SetGravityScale(0);
      rb->SetFreezeRotation(true);
      e->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
      e->AddComponent<Health>()->drop = drop;
    }
  GameObject* basket = s.CreateObject("basket");
  // The box is 4 wide around x = 0.6 and spans -1.4 to 2.6, so drops falling from columns 0, 0.6
  // and 1.2 all land in it.
  basket->transform().SetPosition(Vec2{0.6f, -3});
  auto* box = basket->AddComponent<BoxCollider2D>();
  box->SetSize({4, 1});
  box->SetIsTrigger(true);
  basket->AddComponent<Basket>();
  s.CreateObject("gun")->AddComponent<Gun>()->bolt = bolt;
}

using FrameRate = EngineTest;

TEST_F(FrameRate, FightHasTheSameHitsAndKillsAtOneTwoAndFiveStepsAFrame) {
  std::vector<std::vector<std::string>> logs;
  for (float dt : {0.02f, 0.04f, 0.1f}) {
    Time::Reset();
    engine = std::make_unique<Engine>();
    FightLog().clear();
    Load(BuildFight);
    // Adding 0.5 rounds to the nearest whole frame: 250, 125 and 50 frames, which all make 250
    // steps.
    Frames(static_cast<int>(5.0f / dt + 0.5f), dt);  // five seconds of game time
    EXPECT_EQ(Time::stepCount(), 250) << dt;
    logs.push_back(FightLog());
  }
  auto count = [&](const std::string& what) {
    int n = 0;
    for (auto& e : logs[0]) n += e.find(what) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count(" kill "), 12);  // every enemy dies, each after three hits
  EXPECT_EQ(count(" hit "), 36);
  EXPECT_EQ(count(" caught "), 12);
  EXPECT_EQ(logs[1], logs[0]);
  EXPECT_EQ(logs[2], logs[0]);
}

}  // namespace
}  // namespace sw::test

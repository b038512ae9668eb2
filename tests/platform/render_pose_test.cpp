#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace sw::test {
namespace {

// Moves its object by its transform in every physics step, as the game's shots do.
struct Stepper : ComponentT<Stepper> {
  Vec2 step{0.1f, 0};
  float turn = 0;
  void FixedUpdate() override {
    transform().Translate(step);
    transform().SetRotation(std::fmod(transform().rotation() + turn, 360.0f));
  }
};

// Puts new objects into the scene from inside a physics step.
struct Spawner : ComponentT<Spawner> {
  GameObject* tmpl = nullptr;
  bool done = false;
  void FixedUpdate() override {
    if (done) return;
    done = true;
    scene()->Instantiate(tmpl, Vec3{20, 5}, 0);
    scene()->CreateObject("made")->transform().SetPosition(Vec2{30, 5});
    // A teleport inside the step, asked not to blend.
    transform().SetPosition(Vec2{-40, 0});
    transform().SnapRenderPose();
  }
};

// Keeps its object unturned in the world after each frame, as the game's enemy pictures are.
struct Upright : ComponentT<Upright> {
  void LateUpdate() override {
    if (transform().rotation() != 0) transform().SetRotation(0);
  }
};

using RenderPose = EngineTest;

TEST_F(RenderPose, DrawsBetweenTheLastTwoSteps) {
  Scene& s = Load();
  GameObject* body = s.CreateObject("body");
  auto* rb = body->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  body->AddComponent<CircleCollider2D>();
  GameObject* walker = s.CreateObject("walker");
  walker->AddComponent<Stepper>();
  GameObject* hat = walker->CreateChild("hat");
  hat->transform().SetLocalPosition({0, 1, 0});
  GameObject* spinner = s.CreateObject("spinner");
  auto* spin = spinner->AddComponent<Stepper>();
  spin->step = {};
  Frames(1, 0.02f);
  rb->SetVelocity({5, 0});  // 0.1 a step
  spin->turn = 20;
  spinner->transform().SetRotation(350);  // the next step turns it through 0 to 10

  Frames(1, 0.03f);  // one step and half a step left over
  ASSERT_NEAR(Time::stepFraction(), 0.5f, 1e-4);
  for (GameObject* g : {body, walker, hat})
    EXPECT_NEAR(g->transform().renderPosition().x, g->transform().position().x - 0.05f, 1e-4)
        << g->name;
  EXPECT_NEAR(hat->transform().renderPosition().y, 1.0f, 1e-4);
  EXPECT_NEAR(std::remainder(spinner->transform().renderRotation(), 360.0f), 0.0f, 1e-3);
  EXPECT_NEAR(walker->transform().position().x, 0.2f, 1e-5);  // logic sees the stepped pose

  Frames(1, 0.005f);  // no step: the blend moves on with the clock
  EXPECT_NEAR(body->transform().renderPosition().x, body->transform().position().x - 0.025f, 1e-4);

  // A move made outside a step shows at once.
  walker->transform().SetPosition(Vec2{50, 0});
  EXPECT_EQ(walker->transform().renderPosition(), walker->transform().position());
  EXPECT_EQ(hat->transform().renderPosition(), hat->transform().position());
}

TEST_F(RenderPose, AnUprightPictureOnATurningBodyIsDrawnUpright) {
  Scene& s = Load();
  GameObject* body = s.CreateObject("body");
  auto* rb = body->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  body->AddComponent<CircleCollider2D>();
  GameObject* picture = body->CreateChild("picture");
  picture->AddComponent<Upright>();
  GameObject* child = picture->CreateChild("eye");
  child->transform().SetLocalPosition({1, 0, 0});
  Frames(1, 0.02f);
  rb->SetAngularVelocity(90);  // 1.8 degrees a step
  for (int i = 0; i < 12; ++i) {
    Frames(1, 0.013f);  // frames with and without a step, at every fraction of one
    SCOPED_TRACE(i);
    EXPECT_EQ(picture->transform().rotation(), 0.0f);
    EXPECT_EQ(picture->transform().renderRotation(), 0.0f);
    // What hangs on the picture is drawn along its upright axis too.
    Vec3 eye = child->transform().renderPosition() - picture->transform().renderPosition();
    EXPECT_NEAR(eye.y, 0.0f, 1e-6);
  }
  ASSERT_GT(body->transform().rotation(), 10.0f);
  // The body itself still turns smoothly between its steps.
  EXPECT_NE(body->transform().renderRotation(), body->transform().rotation());
}

TEST_F(RenderPose, NewAndTeleportedObjectsDoNotSmear) {
  GameObject* tmpl = nullptr;
  Scene& s = Load([&](Scene& sc) {
    tmpl = sc.CreateTemplate("copy");
    tmpl->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  });
  GameObject* spawner = s.CreateObject("spawner");
  spawner->AddComponent<Spawner>()->tmpl = tmpl;
  Frames(1, 0.03f);
  ASSERT_GT(Time::stepFraction(), 0.4f);
  for (const char* name : {"copy", "made", "spawner"}) {
    GameObject* g = s.Find(name);
    ASSERT_NE(g, nullptr) << name;
    EXPECT_EQ(g->transform().renderPosition(), g->transform().position()) << name;
  }
}

}  // namespace
}  // namespace sw::test

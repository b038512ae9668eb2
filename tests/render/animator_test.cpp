/*
 * Steps an Animator by hand through a two-state machine and checks the sprite name and colour it
 * sets on the SpriteRenderer beside it. The scene builder supplies states and transitions, one
 * engine frame runs Start, and from then on the test calls Advance itself.
 */
#include "platform/render/animator.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"

namespace sw {
namespace {

TEST(Animator, BoolParametersSwitchStatesAndFramesLoop) {
  Time::Reset();
  Engine engine;
  Animator* anim = nullptr;
  SpriteRenderer* sprite = nullptr;
  engine.RegisterScene("a", [&](Scene& s) {
    GameObject* g = s.CreateObject("enemy");
    sprite = g->AddComponent<SpriteRenderer>("weak_ranged");
    anim = g->AddComponent<Animator>();
    anim->states = {{"idle", {"weak_ranged", "medium_ranged"}, 10, true, false, {}},
                    {"hit", {}, 0, false, true, {1, 0, 0, 1}}};
    anim->transitions = {{"", "hit", "hurt", true}, {"hit", "idle", "hurt", false}};
  });
  engine.LoadScene("a");
  engine.Frame(0.01f);  // Start enters the first state
  EXPECT_EQ(anim->currentState(), "idle");
  // At 10 frames a second, 0.1 s moves one frame on; the second such step wraps back to
  // weak_ranged.
  anim->Advance(0.1f);
  EXPECT_EQ(sprite->sprite, "medium_ranged");
  anim->Advance(0.1f);
  EXPECT_EQ(sprite->sprite, "weak_ranged");
  // The transition with the empty source name takes idle to hit.
  anim->SetBool("hurt", true);
  anim->Advance(0.01f);
  EXPECT_EQ(anim->currentState(), "hit");
  EXPECT_EQ(sprite->color, (Color{1, 0, 0, 1}));
  anim->SetBool("hurt", false);
  anim->Advance(0.01f);
  EXPECT_EQ(anim->currentState(), "idle");
  anim->Play("no such state");
  EXPECT_EQ(anim->currentState(), "idle");
}

}  // namespace
}  // namespace sw

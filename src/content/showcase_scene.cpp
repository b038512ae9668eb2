/*
 * Fills a scene with one hand-placed composition that shows the art, a line, particles and world
 * text together. Positions are world units, and the sorting orders decide what covers what:
 * backdrop at -100, ground at -10, enemies and bosses at 5 and 6, the mage's parts from 10 to 13,
 * shots and pickups at 14 and 15, the explosion at 16. Sprites are asked for by name, so a renamed
 * picture has to be renamed here too.
 */
#include "content/showcase_scene.h"

#include <string>

#include "content/sprite_names.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/scene.h"

namespace sw::content {

namespace {

// Uses the sprite's name for the object as well, and returns the object so the caller can add
// children or change its renderer.
GameObject* Sprite(Scene& s, const std::string& sprite, Vec2 at, int order, float scale = 1,
                   float rot = 0) {
  GameObject* g = s.CreateObject(sprite);
  g->transform().SetPosition(at);
  g->transform().SetLocalScale({scale, scale, 1});
  g->transform().SetRotation(rot);
  g->AddComponent<SpriteRenderer>(sprite, order);
  return g;
}

}  // namespace

void BuildRenderShowcase(Scene& s) {
  s.CreateObject("Main Camera")->AddComponent<Camera>();
  Sprite(s, "background", {0, 0}, -100);
  Sprite(s, "floor", {0, -4.25f}, -10);
  Sprite(s, "platform", {-4.6f, -1.2f}, -10);
  Sprite(s, "platform", {4.6f, -1.2f}, -10);
  Sprite(s, "platform_small", {0, 1.4f}, -10);

  // The mage on the floor, aiming up and to the right.
  GameObject* mage = Sprite(s, "mage_body", {-1.2f, -2.85f}, 10);
  // Hat and staff are children, so their offsets are relative to the body and they move with it.
  // Orders 10, 11 and 12 put the staff over the body and the hat over both.
  GameObject* hat = mage->CreateChild("hat");
  hat->transform().SetLocalPosition({0.0f, 0.45f, 0});
  hat->AddComponent<SpriteRenderer>(HatSprite(0), 12);
  GameObject* staff = mage->CreateChild("staff");
  staff->transform().SetLocalPosition({0.36f, -0.15f, 0});
  staff->transform().SetLocalRotation(35);
  staff->AddComponent<SpriteRenderer>(StaffSprite(0), 11);
  // Not a child of the mage: the position is repeated, so moving the mage means changing it here
  // too. Half alpha lets the mage show through.
  Sprite(s, "shield", {-1.2f, -2.85f}, 13, 1.0f)->GetComponent<SpriteRenderer>()->color = {1, 1, 1,
                                                                                           0.5f};

  // Enemies, weakest at the left, stronger to the right and higher.
  const auto& names = EnemyNames();
  // Seven to a row, the second row lower and shifted right by 1.2: index 8 lands at (-4.05, 2.2).
  // EnemyNames() must hold at least 13 names.
  for (int i = 0; i < 13; ++i) {
    float x = -7.8f + (i % 7) * 2.55f + (i / 7) * 1.2f;
    float y = 3.9f - (i / 7) * 1.7f;
    Sprite(s, names[static_cast<size_t>(i)], {x, y}, 5, 0.85f);
  }
  Sprite(s, "boss_1", {6.6f, 0.4f}, 6, 0.9f);
  Sprite(s, "boss_2", {-6.6f, 0.4f}, 6, 0.9f);

  // Shots of the mage flying up-right, enemy shots coming down.
  const char* shots[] = {"shot_normal", "shot_homing",   "shot_triple",  "shot_explosive",
                         "shot_pierce", "shot_fragment", "shot_friction"};
  // Steps along a rising line from (-0.3, -1.9) to (3.0, 0.62), each shot turned by the staff's 35
  // degrees.
  for (int i = 0; i < 7; ++i)
    Sprite(s, shots[i], {-0.3f + i * 0.55f, -1.9f + i * 0.42f}, 15, 1, 35);
  Sprite(s, "enemy_shot", {2.2f, -0.8f}, 15);
  Sprite(s, "enemy_shot", {3.0f, -1.9f}, 15);
  Sprite(s, "enemy_shot_large", {-3.0f, -0.4f}, 15);
  Sprite(s, "enemy_cannonball", {1.5f, 0.4f}, 15);

  // Summons and pickups.
  Sprite(s, "thunder_bolt", {-3.6f, 1.2f}, 14, 0.8f);
  Sprite(s, "wisp", {-2.2f, -1.9f}, 14);
  // Order 4 keeps it behind the enemies, which are at 5.
  Sprite(s, "black_hole", {2.8f, 2.4f}, 4, 0.6f);
  Sprite(s, "orb_healing", {3.6f, -3.55f}, 14);
  Sprite(s, "orb_soul", {4.4f, -3.55f}, 14);
  Sprite(s, "bomb", {6.2f, -3.5f}, 14);
  Sprite(s, "explosion", {-5.2f, -3.2f}, 16, 0.7f);

  // A beam line, sparks and damage numbers.
  GameObject* beam = s.CreateObject("beam line");
  auto* line = beam->AddComponent<LineRenderer>();
  // Starts near the staff; width and alpha both fall towards the far end.
  line->points = {{-0.85f, -2.75f}, {1.4f, -1.9f}};
  line->startWidth = 0.16f;
  line->endWidth = 0.05f;
  line->startColor = {0.6f, 0.9f, 1, 0.9f};
  line->endColor = {0.3f, 0.5f, 1, 0.2f};
  line->additive = true;
  line->sortingOrder = 14;
  GameObject* sparks = s.CreateObject("sparks");
  sparks->transform().SetPosition(Vec2{-0.8f, -2.7f});
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->startColor = {0.5f, 0.9f, 1, 1};
  ps->sprite = "particle_spark";
  ps->burst = 40;
  ps->startSpeed = 1.6f;
  ps->startLifetime = 1.2f;
  // Play comes first so there is a burst to advance; simulating 0.3 of the 1.2 second lifetime
  // then shows the sparks already spread out in the first frame.
  ps->Play();
  ps->Simulate(0.3f);
  const char* numbers[] = {"12", "48", "7", "130", "25"};
  for (int i = 0; i < 5; ++i) {
    GameObject* g = s.CreateObject("damage");
    // Alternates between two heights, 4.75 for even indices and 3.15 for odd ones.
    g->transform().SetPosition(Vec2{-7.2f + i * 2.6f, 4.75f - (i % 2) * 1.6f});
    auto* t = g->AddComponent<WorldText>();
    t->text = numbers[i];
    // Index 3 is "130", the largest number, and the only one in gold.
    t->color = i == 3 ? Color{1, 0.85f, 0.1f, 1} : Color{1, 1, 1, 1};
  }
}

}  // namespace sw::content

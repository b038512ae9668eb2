/*
 * Builds a self-running physics scene: a camera, a backdrop, a title, four fixed boxes, looping
 * music, and ball and crate templates that a timed component keeps copying into the scene.
 * BuildDemoScene does the wiring once; after that Dropper's FixedUpdate drives the show on its
 * own. The templates are made before the Dropper because it holds plain pointers to them.
 */
#include "game/demo_scene.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"

namespace sw::game {
namespace {

// Drops a ball or a crate at a random place above the arena a few times a second.
class Dropper : public ComponentT<Dropper> {
 public:
  GameObject* ball = nullptr;
  GameObject* crate = nullptr;
  float interval = 0.25f;

  // Counts down and drops one body when the timer reaches zero. The timer starts at zero, so the
  // first step already drops one. With one body every 0.25 s and each destroyed after 12 s, about
  // 48 are alive at a time.
  void FixedUpdate() override {
    timer_ -= Time::deltaTime();
    if (timer_ > 0) return;
    timer_ = interval;
    GameObject* what = Random::Range(0, 2) == 0 ? ball : crate;
    // The x range stays inside the floor, which reaches 8.9 to either side, and 6 is above the top
    // platform at 1.5.
    GameObject* body = scene()->Instantiate(what, Vec3{Random::Range(-7.5f, 7.5f), 6.0f},
                                            Random::Range(0.0f, 90.0f));
    body->GetComponent<Rigidbody2D>()->SetVelocity({Random::Range(-2.0f, 2.0f), 0});
    // Bodies fade out of the demonstration after a while so it never fills up.
    scene()->Destroy(body, 12.0f);
  }

 private:
  float timer_ = 0;
};

SpriteRenderer* Look(GameObject* g, const char* sprite, Vec2 size, int order) {
  auto* r = g->AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->size = size;
  r->sortingOrder = order;
  return r;
}

// Collider and sprite get the same size, so bodies land where the picture shows an edge. The
// floor, centred at -4.5 and 1 high, has its surface at -4.
GameObject* Solid(Scene& s, const char* name, Vec2 at, Vec2 size, const char* sprite) {
  GameObject* g = s.CreateObject(name);
  g->SetTag("Ground");
  g->transform().SetPosition(at);
  g->AddComponent<BoxCollider2D>()->SetSize(size);
  Look(g, sprite, size, 0);
  return g;
}

}  // namespace

void BuildDemoScene(Scene& s) {
  s.CreateObject("Main Camera")->AddComponent<Camera>();
  Look(s.CreateObject("Background"), "background", {17.8f, 10.0f}, -100);
  GameObject* title = s.CreateObject("Title");
  title->transform().SetPosition(Vec2{0, 4.3f});
  auto* label = title->AddComponent<WorldText>();
  label->text = "Spellwave engine demonstration";
  label->size = 0.5f;

  Solid(s, "Floor", {0, -4.5f}, {17.8f, 1.0f}, "floor");
  Solid(s, "PlatformLeft", {-4.5f, -1.2f}, {3.5f, 0.4f}, "platform");
  Solid(s, "PlatformRight", {4.5f, -1.2f}, {3.5f, 0.4f}, "platform");
  Solid(s, "PlatformTop", {0, 1.5f}, {3.0f, 0.4f}, "platform");

  GameObject* ball = s.CreateTemplate("Ball");
  ball->AddComponent<Rigidbody2D>();
  auto* bc = ball->AddComponent<CircleCollider2D>();
  // Radius 0.3 matches the 0.6 wide sprite set below.
  bc->SetRadius(0.3f);
  bc->SetBounciness(0.5f);
  Look(ball, "orb_soul", {0.6f, 0.6f}, 5);

  GameObject* crate = s.CreateTemplate("Crate");
  crate->AddComponent<Rigidbody2D>()->SetMass(2.0f);
  crate->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.6f});
  Look(crate, "bomb", {0.6f, 0.6f}, 5);

  auto* music = s.CreateObject("Music")->AddComponent<AudioSource>();
  music->clip = SoundBank::Get("Music1Easy");
  music->loop = true;
  music->playOnAwake = true;
  music->bus = AudioBus::Music;
  music->volume = 0.6f;

  auto* dropper = s.CreateObject("Dropper")->AddComponent<Dropper>();
  // Both must be set before the first fixed step, which already instantiates one of them.
  dropper->ball = ball;
  dropper->crate = crate;
}

}  // namespace sw::game

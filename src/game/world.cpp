// The arena: the night sky, the floor, the platforms and the walls on the "Ground" layer.
#include "game/physics_setup.h"
#include "game/scene_builders.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"

namespace sw::game {
namespace {

constexpr float kAspect = 16.0f / 9.0f;

GameObject* Solid(Scene& s, const std::string& name, const BoxTuning& box, const char* sprite,
                  int order) {
  GameObject* g = s.CreateObject(name);
  g->SetTag("Ground");
  SetLayer(g, layer::kGround);
  g->transform().SetPosition(box.center);
  AddBox(g, box.size, false);
  if (sprite) {
    auto* look = g->AddComponent<SpriteRenderer>(sprite, order);
    look->size = box.size;
  }
  return g;
}

}  // namespace

void BuildWorld(SceneContext& ctx) {
  Scene& s = ctx.scene;
  const ArenaTuning& arena = ctx.tuning.arena;
  const float height = arena.orthographic_size * 2;
  auto* sky = s.CreateObject("Background")->AddComponent<SpriteRenderer>("background", -100);
  sky->size = {height * kAspect, height};

  Solid(s, "Floor", arena.floor, "floor", -10);
  for (size_t i = 0; i < arena.platforms.size(); ++i) {
    const BoxTuning& p = arena.platforms[i];
    Solid(s, "Platform " + std::to_string(i + 1), p,
          p.size.x < 2.5f ? "platform_small" : "platform", -9);
  }
  // The walls stand just outside the view; they keep the mage and the rolling bombs in.
  for (size_t i = 0; i < arena.walls.size(); ++i)
    Solid(s, "Wall " + std::to_string(i + 1), arena.walls[i], "wall", -11);
}

}  // namespace sw::game

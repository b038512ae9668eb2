#include "effects/fragmenter_script.h"

#include <algorithm>

#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "gameplay/projectile.h"
#include "gameplay/scene_lookup.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"

namespace sw {

void FragmenterScript::Awake() {
  _player = scene()->FindWithTag("Player");
  if (GameObject* player = _player.get()) player_stats = player->GetComponent<PlayerStats>();
}

void FragmenterScript::Start() {
  if (GameObject* player = _player.get())
    if (auto* controller = player->GetComponent<PlayerController>())
      fragment_projectile = controller->fragment_projectile;
  Fragment();
  scene()->Destroy(gameObject());
}

void FragmenterScript::Fragment() {
  PlayerStats* player = player_stats.get();
  if (!player || !fragment_projectile) return;
  // A generation below 1 only comes from odd scene data; it would divide by zero.
  const int generation = std::max(projectile_generation, 1);
  const Vec3 at = transform().position();
  // The count is a real: a fractional part adds one more fragment.
  for (int i = 0; static_cast<float>(i) < player->proj_fragments; ++i) {
    GameObject* copy = gameplay::Spawn(scene(), fragment_projectile, at, 0);
    if (auto* shot = copy->GetComponent<Projectile>()) {
      if (player->ram_destroyer) {
        shot->atk_multiplier -= shot->atk_multiplier * 0.1f * static_cast<float>(generation);
        if (auto* sprite = copy->GetComponentInChildren<SpriteRenderer>())
          sprite->color = {0, 1, 1, 1};
      } else {
        shot->atk_multiplier /= static_cast<float>(generation);
      }
      // The enemy a fragment kills bursts into the next generation.
      shot->projectile_generation = generation;
    }
    copy->transform().SetRotation(copy->transform().rotation() +
                                  static_cast<float>(Random::Range(0, 360)));
  }
}

}  // namespace sw

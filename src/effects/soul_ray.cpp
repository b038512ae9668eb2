/*
 * Fixes the damage once in Start, then hits enemies as they enter until the timed destroy.
 */
#include "effects/soul_ray.h"

#include "effects/enemy_hit.h"
#include "gameplay/scene_lookup.h"
#include "platform/scene/scene.h"

namespace sw {

void SoulRay::Start() {
  player_stats = gameplay::FindByTag<PlayerStats>(scene(), "Player");
  const int level = player_stats ? player_stats->soul_orb_level : 0;
  // Level 3 gives 25; with no mage found, 10.
  soul_ray_damage = static_cast<float>(10 + 5 * level);
  scene()->Destroy(gameObject(), kLifetime);
}

void SoulRay::OnTriggerEnter2D(Collider2D* other) {
  effects::HitAndWound(effects::EnemyOf(other), soul_ray_damage, player_stats.get());
}

}  // namespace sw

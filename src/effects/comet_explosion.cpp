/*
 * Scales the blast once, then turns each trigger entry into damage until its timed removal.
 */
#include "effects/comet_explosion.h"

#include "effects/enemy_hit.h"
#include "gameplay/scene_lookup.h"
#include "platform/scene/scene.h"

namespace sw {

void CometExplosion::Start() {
  player_stats = gameplay::FindByTag<PlayerStats>(scene(), "Player");
  // Multiplies the existing scale, so explosion_size must be set before Start.
  transform().SetLocalScale(transform().localScale() * explosion_size);
  scene()->Destroy(gameObject(), kLifetime);
}

void CometExplosion::OnTriggerEnter2D(Collider2D* other) {
  effects::HitAndWound(effects::EnemyOf(other), explosion_damage, player_stats.get());
}

}  // namespace sw

#pragma once
// How the summons and area effects reach and hurt an enemy: the enemy stats behind a collider
// tagged "Enemy", and a hit through RemoveHP that also makes it bleed when the mage wounds.
#include "gameplay/enemy_stats.h"
#include "gameplay/player_stats.h"
#include "platform/physics/collider2d.h"

namespace sw::effects {

/// The enemy stats of a touched collider tagged "Enemy", or null. An enemy that an earlier
/// contact of the same step killed is still touched: the step found both contacts.
inline EnemyStats* EnemyOf(Collider2D* other) {
  GameObject* g = other ? other->gameObject() : nullptr;
  if (!g || !g->CompareTag("Enemy")) return nullptr;
  return g->GetComponentInParent<EnemyStats>();
}

/// RemoveHP(damage), then wound_lvl x 0.5 more bleeding when the mage has wounding levels.
inline void HitAndWound(EnemyStats* enemy, float damage, const PlayerStats* player) {
  if (!enemy) return;
  enemy->RemoveHP(damage);
  if (player && player->wound_lvl > 0)
    enemy->bleed_amount += static_cast<float>(player->wound_lvl) * 0.5f;
}

}  // namespace sw::effects

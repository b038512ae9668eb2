/*
 * Makes one pass over the objects tagged "Enemy" and keeps the closest so far. Squared distances
 * sort like real ones, so no square root is needed.
 */
#include "gameplay/nearest_enemy.h"

#include "platform/core/game_object.h"
#include "platform/scene/scene.h"

namespace sw::gameplay {

GameObject* NearestEnemy(const Scene* scene, Vec3 from) {
  if (!scene) return nullptr;
  GameObject* best = nullptr;
  float best_distance = 0;
  for (GameObject* enemy : scene->FindGameObjectsWithTag("Enemy")) {
    const Vec3 d = enemy->transform().position() - from;
    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    // The first enemy is taken unmeasured, so the starting 0 is never compared.
    if (!best || distance < best_distance) {
      best = enemy;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace sw::gameplay

#pragma once
// The enemy a homing shot or a will-o'-wisp goes for.
#include "platform/core/math.h"

namespace sw {
class GameObject;
class Scene;
}  // namespace sw

namespace sw::gameplay {

/// The active object tagged "Enemy" nearest to `from` (squared distance in 3D), or null; on a tie
/// the one created first.
GameObject* NearestEnemy(const Scene* scene, Vec3 from);

}  // namespace sw::gameplay

// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "gameplay/projectile_enemy.h"

namespace sw {

void ProjectileEnemy::Start() {}
void ProjectileEnemy::FixedUpdate() {}
void ProjectileEnemy::OnTriggerEnter2D(Collider2D*) {}

}  // namespace sw

// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "gameplay/projectile.h"

namespace sw {

void Projectile::Awake() {}
void Projectile::Start() {}
void Projectile::FixedUpdate() {}
void Projectile::OnTriggerEnter2D(Collider2D*) {}

}  // namespace sw

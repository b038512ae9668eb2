// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "effects/comet_explosion.h"

namespace sw {

void CometExplosion::Start() {}
void CometExplosion::OnTriggerEnter2D(Collider2D*) {}

}  // namespace sw

// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "effects/thunder_bolt.h"

namespace sw {

void ThunderBolt::Awake() {}
void ThunderBolt::Start() {}
void ThunderBolt::FixedUpdate() {}
void ThunderBolt::OnTriggerEnter2D(Collider2D*) {}

}  // namespace sw

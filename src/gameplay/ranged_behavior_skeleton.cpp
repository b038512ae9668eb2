// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "gameplay/ranged_behavior.h"

namespace sw {

void RangedBehavior::BlinkHit() {}
void RangedBehavior::ReturnColor() {}
void RangedBehavior::Start() {}
void RangedBehavior::FixedUpdate() {}

}  // namespace sw

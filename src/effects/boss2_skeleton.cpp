// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "effects/boss2.h"

namespace sw {

void Boss2::Multiply() {}
void Boss2::Start() {}

}  // namespace sw

// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "effects/willo_wsip.h"

namespace sw {

void WilloWsip::Start() {}
void WilloWsip::FixedUpdate() {}

}  // namespace sw

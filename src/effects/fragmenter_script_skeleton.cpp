// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "effects/fragmenter_script.h"

namespace sw {

void FragmenterScript::Awake() {}
void FragmenterScript::Start() {}

}  // namespace sw

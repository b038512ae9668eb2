// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "items/transcendence.h"

namespace sw {

void Transcendence::ContinueGame() {}
void Transcendence::Awake() {}
void Transcendence::Start() {}
void Transcendence::Update() {}
void Transcendence::OnDestroy() {}

}  // namespace sw

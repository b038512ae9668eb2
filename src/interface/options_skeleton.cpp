// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "interface/options.h"

namespace Core {

void Options::GetLanguage(int) {}
void Options::GetResolution() {}
void Options::ToggleFullScreen() {}
void Options::ChangeCursorColor() {}
void Options::SetParticles(bool) {}
void Options::SaveOptions() {}
void Options::ChangeVolume() {}
void Options::LoadOptions() {}
void Options::Awake() {}
void Options::OnEnable() {}
void Options::Update() {}

}  // namespace Core

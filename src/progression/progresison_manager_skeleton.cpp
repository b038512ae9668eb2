// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "progression/progresison_manager.h"

namespace sw {

void ProgresisonManager::Initialize() {}
void ProgresisonManager::SaveStats() {}
void ProgresisonManager::SelectUpgrade(int) {}
void ProgresisonManager::BuyUpgrade() {}
void ProgresisonManager::ResetStats() {}
void ProgresisonManager::RefreshUpgrade() {}
void ProgresisonManager::RefreshLvl() {}
void ProgresisonManager::OutlineEraser() {}
void ProgresisonManager::Start() {}
void ProgresisonManager::Update() {}

}  // namespace sw

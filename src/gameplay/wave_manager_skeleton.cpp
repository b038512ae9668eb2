// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "gameplay/wave_manager.h"

namespace sw {

// Gives these WaveManager methods empty bodies, so calling them changes nothing: the counter keeps
// its value, time is not frozen and no enemy appears. The same members are defined in
// wave_manager.cpp, so a program can link only one of the two.
void WaveManager::StartGame() {}
void WaveManager::StartWave() {}
void WaveManager::ApplyUpgradeLvl() {}
void WaveManager::PauseGame() {}
void WaveManager::UnpauseGame() {}
void WaveManager::OnPause() {}
void WaveManager::OnBack() {}
void WaveManager::SetWave(int) {}
void WaveManager::InvokeBoss(const std::string&) {}
void WaveManager::SpawnMonster(GameObject*) {}
void WaveManager::GenerateWave() {}
void WaveManager::CheckWaveEnd() {}
void WaveManager::WaveDebbuger() {}
void WaveManager::ClearProjectiles() {}
void WaveManager::RandomMusic() {}
void WaveManager::ReviveCooldown() {}
void WaveManager::Awake() {}
void WaveManager::OnEnable() {}
void WaveManager::OnDisable() {}
void WaveManager::Start() {}
void WaveManager::FixedUpdate() {}
void WaveManager::OnDestroy() {}

}  // namespace sw

// SKELETON: empty definitions so the branches link; replaced by the real code.
#include "gameplay/enemy_stats.h"

namespace sw {

void EnemyStats::set_cold_multiplier(float) {}
void EnemyStats::RemoveHP(float) {}
void EnemyStats::BeamCooldown() {}
void EnemyStats::AddLevelFactor() {}
void EnemyStats::HPIndicator() {}
void EnemyStats::CheckHP() {}
void EnemyStats::Bleed() {}
void EnemyStats::Plague() {}
void EnemyStats::Awake() {}
void EnemyStats::Start() {}
void EnemyStats::FixedUpdate() {}

void IceController::SetOpacity(float) {}
void IceController::Awake() {}

}  // namespace sw

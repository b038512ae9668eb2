#pragma once
// The game's particle effects as settings for a ParticleSystem, so every place that shows one
// looks the same.
#include <string>
#include <vector>

#include "platform/render/particle_system.h"

namespace sw::content {

enum class ParticleEffect {
  Hit,
  EnemyDeath,
  Explosion,
  SoulPickup,
  Heal,
  Thunder,
  ShieldBreak,
  Transcend,
  Dust
};

/// Every effect with a short name, in a stable order (for the gallery).
const std::vector<std::pair<ParticleEffect, std::string>>& ParticleEffects();

/// Sets the system up as a one-shot burst of the effect (it plays when enabled).
void ConfigureParticles(ParticleSystem& system, ParticleEffect effect);

}  // namespace sw::content

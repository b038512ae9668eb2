#include "content/particle_effects.h"

namespace sw::content {

const std::vector<std::pair<ParticleEffect, std::string>>& ParticleEffects() {
  static const std::vector<std::pair<ParticleEffect, std::string>> all = {
      {ParticleEffect::Hit, "hit"},
      {ParticleEffect::EnemyDeath, "enemy death"},
      {ParticleEffect::Explosion, "explosion"},
      {ParticleEffect::SoulPickup, "soul orb"},
      {ParticleEffect::Heal, "heal"},
      {ParticleEffect::Thunder, "thunder"},
      {ParticleEffect::ShieldBreak, "shield break"},
      {ParticleEffect::Transcend, "transcend"},
      {ParticleEffect::Dust, "dust"},
  };
  return all;
}

void ConfigureParticles(ParticleSystem& p, ParticleEffect effect) {
  p.looping = false;
  p.playOnAwake = true;
  p.emissionRate = 0;
  p.duration = 0.2f;
  p.spreadAngle = 360;
  p.variance = 0.4f;
  switch (effect) {
    case ParticleEffect::Hit:
      p.sprite = "particle_spark";
      p.startColor = {0.75f, 0.95f, 1, 1};
      p.burst = 14;
      p.startSpeed = 4;
      p.startLifetime = 0.35f;
      p.startSize = 0.16f;
      break;
    case ParticleEffect::EnemyDeath:
      p.sprite = "particle_soft";
      p.startColor = {0.55f, 1, 0.45f, 1};
      p.endColor = {0.2f, 0.5f, 0.1f, 0};
      p.burst = 28;
      p.startSpeed = 3;
      p.startLifetime = 0.8f;
      p.startSize = 0.3f;
      p.gravityModifier = 0.3f;
      break;
    case ParticleEffect::Explosion:
      p.sprite = "particle_soft";
      p.startColor = {1, 0.75f, 0.3f, 1};
      p.endColor = {0.8f, 0.15f, 0.05f, 0};
      p.burst = 48;
      p.startSpeed = 5;
      p.startLifetime = 0.7f;
      p.startSize = 0.45f;
      p.endSize = 0.1f;
      break;
    case ParticleEffect::SoulPickup:
      p.sprite = "particle_star";
      p.startColor = {0.75f, 0.55f, 1, 1};
      p.burst = 20;
      p.startSpeed = 1.5f;
      p.direction = 90;
      p.spreadAngle = 70;
      p.startLifetime = 1.0f;
      p.startSize = 0.2f;
      break;
    case ParticleEffect::Heal:
      p.sprite = "particle_soft";
      p.startColor = {1, 0.35f, 0.45f, 1};
      p.burst = 18;
      p.startSpeed = 1.2f;
      p.direction = 90;
      p.spreadAngle = 40;
      p.shapeRadius = 0.3f;
      p.startLifetime = 1.0f;
      break;
    case ParticleEffect::Thunder:
      p.sprite = "particle_spark";
      p.startColor = {1, 0.95f, 0.5f, 1};
      p.burst = 24;
      p.startSpeed = 6;
      p.startLifetime = 0.3f;
      p.startSize = 0.14f;
      break;
    case ParticleEffect::ShieldBreak:
      p.sprite = "particle_spark";
      p.startColor = {0.5f, 0.85f, 1, 1};
      p.endColor = {0.3f, 0.5f, 1, 0};
      p.burst = 30;
      p.startSpeed = 3.5f;
      p.shapeRadius = 0.5f;
      p.startLifetime = 0.6f;
      break;
    case ParticleEffect::Transcend:
      p.sprite = "particle_star";
      p.startColor = {1, 0.85f, 0.35f, 1};
      p.burst = 40;
      p.startSpeed = 2.5f;
      p.startLifetime = 1.4f;
      p.startSize = 0.25f;
      p.useUnscaledTime = true;  // shown while play is stopped for the announcement
      break;
    case ParticleEffect::Dust:
      p.sprite = "particle_soft";
      p.startColor = {0.75f, 0.7f, 0.65f, 0.8f};
      p.endColor = {0.6f, 0.55f, 0.5f, 0};
      p.burst = 10;
      p.startSpeed = 0.8f;
      p.direction = 90;
      p.spreadAngle = 120;
      p.startLifetime = 0.5f;
      p.additive = false;
      break;
  }
  p.maxParticles = std::max(p.maxParticles, p.burst);
}

}  // namespace sw::content

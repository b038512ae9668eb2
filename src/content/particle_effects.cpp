/*
 * Holds one table of presets and copies the matching row into a ParticleSystem. ConfigureParticles
 * finds the row by its effect value, so row order is free there, while ParticleEffects lists the
 * rows in table order. A new effect needs both an enum value and a row; without the row,
 * configuring it does nothing.
 */
#include "content/particle_effects.h"

#include <algorithm>

namespace sw::content {
namespace {

// What differs between the effects. Every effect is a one-shot burst that plays when enabled,
// thrown upwards (direction 90) and all round unless it says otherwise.
struct ParticlePreset {
  // The table's designated initialisers must keep this member order. A row that leaves a member
  // out takes the default here, as the soul orb does with startSize 0.2.
  ParticleEffect effect;
  const char* name;
  const char* sprite;
  Color startColor;
  // White at zero alpha, so a row without its own end colour fades out while turning paler.
  Color endColor{1, 1, 1, 0};
  // Each row has to set this: continuous emission is switched off below, so a burst of 0 would
  // show nothing.
  int burst = 0;
  float startSpeed = 2, startLifetime = 1;
  float startSize = 0.2f, endSize = 0.05f;
  float direction = 90, spreadAngle = 360, shapeRadius = 0;
  float gravityModifier = 0;
  bool useUnscaledTime = false, additive = true;
};

using E = ParticleEffect;

// clang-format off
const ParticlePreset kPresets[] = {
    {.effect = E::Hit, .name = "hit", .sprite = "particle_spark",
     .startColor = {0.75f, 0.95f, 1, 1}, .burst = 14, .startSpeed = 4, .startLifetime = 0.35f,
     .startSize = 0.16f},
    {.effect = E::EnemyDeath, .name = "enemy death", .sprite = "particle_soft",
     .startColor = {0.55f, 1, 0.45f, 1}, .endColor = {0.2f, 0.5f, 0.1f, 0}, .burst = 28,
     .startSpeed = 3, .startLifetime = 0.8f, .startSize = 0.3f, .gravityModifier = 0.3f},
    {.effect = E::Explosion, .name = "explosion", .sprite = "particle_soft",
     .startColor = {1, 0.75f, 0.3f, 1}, .endColor = {0.8f, 0.15f, 0.05f, 0}, .burst = 48,
     .startSpeed = 5, .startLifetime = 0.7f, .startSize = 0.45f, .endSize = 0.1f},
    {.effect = E::SoulPickup, .name = "soul orb", .sprite = "particle_star",
     .startColor = {0.75f, 0.55f, 1, 1}, .burst = 20, .startSpeed = 1.5f, .startLifetime = 1.0f,
     .spreadAngle = 70},
    {.effect = E::Heal, .name = "heal", .sprite = "particle_soft",
     .startColor = {1, 0.35f, 0.45f, 1}, .burst = 18, .startSpeed = 1.2f, .startLifetime = 1.0f,
     .spreadAngle = 40, .shapeRadius = 0.3f},
    {.effect = E::Thunder, .name = "thunder", .sprite = "particle_spark",
     .startColor = {1, 0.95f, 0.5f, 1}, .burst = 24, .startSpeed = 6, .startLifetime = 0.3f,
     .startSize = 0.14f},
    {.effect = E::ShieldBreak, .name = "shield break", .sprite = "particle_spark",
     .startColor = {0.5f, 0.85f, 1, 1}, .endColor = {0.3f, 0.5f, 1, 0}, .burst = 30,
     .startSpeed = 3.5f, .startLifetime = 0.6f, .shapeRadius = 0.5f},
    // Shown while play is stopped for the announcement, so it runs on the unscaled clock.
    {.effect = E::Transcend, .name = "transcend", .sprite = "particle_star",
     .startColor = {1, 0.85f, 0.35f, 1}, .burst = 40, .startSpeed = 2.5f, .startLifetime = 1.4f,
     .startSize = 0.25f, .useUnscaledTime = true},
    {.effect = E::Dust, .name = "dust", .sprite = "particle_soft",
     .startColor = {0.75f, 0.7f, 0.65f, 0.8f}, .endColor = {0.6f, 0.55f, 0.5f, 0}, .burst = 10,
     .startSpeed = 0.8f, .startLifetime = 0.5f, .spreadAngle = 120, .additive = false},
};
// clang-format on

}  // namespace

const std::vector<std::pair<ParticleEffect, std::string>>& ParticleEffects() {
  // Built on the first call and kept for the rest of the program, so callers may hold on to the
  // reference.
  static const std::vector<std::pair<ParticleEffect, std::string>> all = [] {
    std::vector<std::pair<ParticleEffect, std::string>> v;
    for (const ParticlePreset& p : kPresets) v.emplace_back(p.effect, p.name);
    return v;
  }();
  return all;
}

// Only writes settings and does not start playback itself. Every preset member is copied, defaults
// included, so a system reused for another effect keeps none of the previous look.
void ConfigureParticles(ParticleSystem& p, ParticleEffect effect) {
  const ParticlePreset* found =
      std::find_if(std::begin(kPresets), std::end(kPresets),
                   [effect](const ParticlePreset& x) { return x.effect == effect; });
  // An effect without a row leaves the system exactly as it was.
  if (found == std::end(kPresets)) return;
  const ParticlePreset& preset = *found;
  // These values are shared by all effects: no looping and no steady emission leave the burst as
  // the only source of particles.
  p.looping = false;
  p.playOnAwake = true;
  p.emissionRate = 0;
  p.duration = 0.2f;
  p.variance = 0.4f;
  p.sprite = preset.sprite;
  p.startColor = preset.startColor;
  p.endColor = preset.endColor;
  p.burst = preset.burst;
  p.startSpeed = preset.startSpeed;
  p.startLifetime = preset.startLifetime;
  p.startSize = preset.startSize;
  p.endSize = preset.endSize;
  p.direction = preset.direction;
  p.spreadAngle = preset.spreadAngle;
  p.shapeRadius = preset.shapeRadius;
  p.gravityModifier = preset.gravityModifier;
  p.useUnscaledTime = preset.useUnscaledTime;
  p.additive = preset.additive;
  // Raises the cap to fit the burst but never lowers it: a cap of 30 becomes 48 for the explosion
  // and stays 48 if the system is later set to a hit.
  p.maxParticles = std::max(p.maxParticles, p.burst);
}

}  // namespace sw::content

/*
 * Emits and moves particles in a fixed pool whose first alive_ entries are the live ones. Update
 * passes the chosen clock's step to Simulate, which first emits what is due through Emit and then
 * ages and moves everything alive, the new particles included. Play and Stop only switch emission,
 * so particles go on moving after a Stop that doesn't clear.
 */
#include "platform/render/particle_system.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace sw {

namespace {
uint32_t NextSeed() {
  static uint32_t seed = 0x9e3779b9u;
  seed += 0x6d2b79f5u;
  return seed;
}
}  // namespace

float ParticleSystem::Rand01() {
  // A private generator: particles are decoration and must not draw from the game's seeded source.
  if (rng_ == 0) rng_ = NextSeed() | 1u;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and can't round up to 1.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::EnsurePool() {
  size_t n = static_cast<size_t>(std::max(1, maxParticles));
  if (pool_.size() != n) {
    pool_.resize(n);
    // A smaller pool drops the live particles beyond its new end.
    alive_ = std::min(alive_, static_cast<int>(n));
  }
}

void ParticleSystem::Play() {
  EnsurePool();
  playing_ = true;
  cycle_time_ = 0;
  emit_debt_ = 0;
  if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) alive_ = 0;
}

void ParticleSystem::Emit(int count) {
  EnsurePool();
  Vec2 origin = gameObject() ? transform().position().xy() : Vec2{};
  // Once the pool is full the rest of the request is dropped.
  for (int i = 0; i < count && alive_ < static_cast<int>(pool_.size()); ++i) {
    Particle& p = pool_[static_cast<size_t>(alive_++)];
    auto vary = [&](float v) { return v * (1 + variance * (Rand01() * 2 - 1)); };
    float ang = (direction + (Rand01() - 0.5f) * spreadAngle) * kDeg2Rad;
    Vec2 dir{std::cos(ang), std::sin(ang)};
    // The square root spreads points evenly over the disc; a plain random radius would crowd the
    // centre.
    float r = shapeRadius * std::sqrt(Rand01());
    float a2 = Rand01() * 6.2831853f;
    p.position = origin + Vec2{std::cos(a2), std::sin(a2)} * r;
    p.velocity = dir * vary(startSpeed);
    p.age = 0;
    p.lifetime = std::max(0.01f, vary(startLifetime));
    p.size = vary(1.0f);  // size factor; the renderer lerps startSize..endSize
    p.rotation = Rand01() * 360;
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  EnsurePool();
  if (playing_) {
    cycle_time_ += dt;
    emit_debt_ += emissionRate * dt;
    // The fraction carries over: 10 per second at 0.0625 s adds 0.625, so the second step reaches
    // 1.25, emits one and keeps 0.25.
    int n = static_cast<int>(emit_debt_);
    emit_debt_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
    if (cycle_time_ >= duration) {
      if (looping) {
        cycle_time_ = std::fmod(cycle_time_, std::max(duration, 0.001f));
        if (burst > 0) Emit(burst);
      } else {
        playing_ = false;
      }
    }
  }
  Vec2 g{0, -9.81f * gravityModifier * dt};
  for (int i = 0; i < alive_;) {
    Particle& p = pool_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = pool_[static_cast<size_t>(--alive_)];  // swap with the last live one; no allocation
      // The index stays put because the particle just moved into this slot has not been simulated
      // yet.
      continue;
    }
    p.velocity += g;
    p.position += p.velocity * dt;
    ++i;
  }
}

void ParticleSystem::Start() {
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Update() {
  Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::OnEnable() {
  RenderList<ParticleSystem>::Join(this, render_slot_);
}
void ParticleSystem::OnDisable() {
  RenderList<ParticleSystem>::Leave(this, render_slot_);
}
ParticleSystem::~ParticleSystem() {
  RenderList<ParticleSystem>::Leave(this, render_slot_);
}

}  // namespace sw

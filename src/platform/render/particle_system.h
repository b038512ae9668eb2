#pragma once
// ParticleSystem: a pooled emitter of tinted sprite particles in world space. The pool is sized
// once (maxParticles), so emitting never allocates. It runs on game time unless told to use the
// unscaled clock, so effects freeze with the game when play is paused.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_list.h"

namespace sw {

class ParticleSystem : public ComponentT<ParticleSystem> {
 public:
  struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1, size = 0.1f, rotation = 0;
  };

  /// The sprite every particle shows, tinted; none draws nothing (the game's presets name one).
  std::string sprite;
  Color startColor = Color::White();
  /// Colour at the end of a particle's life (alpha 0 fades it out).
  Color endColor{1, 1, 1, 0};
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  /// Fraction of random spread of lifetime, speed and size (0 = all equal).
  float variance = 0.3f;
  float startSize = 0.2f, endSize = 0.05f;
  /// Multiplier of the world gravity (9.81 units/s^2 downwards).
  float gravityModifier = 0.0f;
  /// Particles per second while playing.
  float emissionRate = 10.0f;
  /// Particles emitted at once by Play.
  int burst = 0;
  /// Emission direction in degrees and the cone around it (360 = every direction).
  float direction = 90.0f, spreadAngle = 360.0f;
  /// Particles start anywhere inside this circle around the object.
  float shapeRadius = 0.0f;
  /// Seconds of emission per cycle; looping systems start a new cycle at the end.
  float duration = 1.0f;
  bool looping = true;
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  int maxParticles = 256;
  int sortingOrder = 20;
  bool additive = true;

  void Play();
  /// Stops emitting; live particles finish their lives unless clear is set.
  void Stop(bool clear = false);
  void Clear() { alive_ = 0; }
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || alive_ > 0; }
  int particleCount() const { return alive_; }
  const Particle* particles() const { return pool_.data(); }
  /// Advances the simulation by dt seconds (Update calls it with the frame time).
  void Simulate(float dt);

  void Start() override;
  void Update() override;
  /// Order in which it became shown; equal sorting orders draw in this order.
  uint64_t sequence() const { return render_slot_.sequence(); }

  void OnEnable() override;
  void OnDisable() override;
  ~ParticleSystem() override;

  mutable int resolved_id_ = -1;
  mutable std::string resolved_name_;

 private:
  friend class RenderList<ParticleSystem>;
  float Rand01();
  void EnsurePool();

  RenderList<ParticleSystem>::Slot render_slot_;
  std::vector<Particle> pool_;
  int alive_ = 0;
  bool playing_ = false;
  float cycle_time_ = 0, emit_debt_ = 0;
  uint32_t rng_ = 0;
};

}  // namespace sw

#include "gameplay/enemy_stats.h"
#include "model/option_flags.h"
#include "platform/render/particle_system.h"

namespace sw {

namespace {

// The curve's value at x: linear between its points, flat beyond the first and the last.
float Evaluate(const std::vector<Vec2>& curve, float x) {
  if (curve.empty()) return 0;
  if (x <= curve.front().x) return curve.front().y;
  for (size_t i = 1; i < curve.size(); ++i) {
    const Vec2 a = curve[i - 1], b = curve[i];
    if (x <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
  }
  return curve.back().y;
}

}  // namespace

void IceController::Awake() {
  _particle = GetComponent<ParticleSystem>();
}

void IceController::SetOpacity(float opacity) {
  if (!Core::OptionFlags::ParticlesActivated) return;
  ParticleSystem* particles = _particle.get();
  if (!particles) return;
  particles->startColor.a = Clamp01(Evaluate(_opacityCurve, opacity));
}

}  // namespace sw

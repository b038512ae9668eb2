#include "platform/physics/shape_overlap.h"

#include <algorithm>
#include <cmath>

namespace sw {
namespace {

// Distances this close to the overlap bound are left to the general test, so its rounding, not
// ours, decides the pairs that only touch. Far wider than the rounding of either test.
constexpr float kUndecided = 1e-3f;

enum class Verdict { Apart, Overlap, Undecided };

Verdict Judge(const b2CircleShape& circle, const b2Transform& xc, const b2PolygonShape& polygon,
              const b2Transform& xp) {
  // The centre in the polygon's frame.
  const b2Vec2 c = b2MulT(xp, b2Mul(xc, circle.m_p));
  const int n = polygon.m_count;
  const b2Vec2* v = polygon.m_vertices;
  const b2Vec2* normals = polygon.m_normals;
  float separation = -b2_maxFloat;
  for (int i = 0; i < n; ++i) separation = std::max(separation, b2Dot(normals[i], c - v[i]));
  // The general test counts a pair as overlapping when the gap between the skins, the
  // polygon's own radius included, is under ten epsilon; a centre inside the polygon always is.
  if (separation <= 0) return Verdict::Overlap;
  float nearest = b2_maxFloat;  // squared distance from the centre to the polygon's edges
  for (int i = 0; i < n; ++i) {
    const b2Vec2 a = v[i], e = v[i + 1 < n ? i + 1 : 0] - a;
    const float len = b2Dot(e, e);
    const float t = len > 0 ? std::clamp(b2Dot(c - a, e) / len, 0.0f, 1.0f) : 0.0f;
    const b2Vec2 d = c - (a + t * e);
    nearest = std::min(nearest, b2Dot(d, d));
  }
  const float bound = polygon.m_radius + circle.m_radius + 10.0f * b2_epsilon;
  const float inner = std::max(0.0f, bound - kUndecided), outer = bound + kUndecided;
  if (nearest < inner * inner) return Verdict::Overlap;
  if (nearest > outer * outer) return Verdict::Apart;
  return Verdict::Undecided;
}

}  // namespace

bool CirclePolygonOverlap(const b2CircleShape& circle, const b2Transform& xc,
                          const b2PolygonShape& polygon, const b2Transform& xp) {
  Verdict v = Judge(circle, xc, polygon, xp);
  if (v == Verdict::Undecided) return b2TestOverlap(&polygon, 0, &circle, 0, xp, xc);
  return v == Verdict::Overlap;
}

bool TestOverlap(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb) {
  const b2Shape::Type ta = a->GetType(), tb = b->GetType();
  Verdict v = Verdict::Undecided;
  if (ta == b2Shape::e_circle && tb == b2Shape::e_polygon)
    v = Judge(*static_cast<const b2CircleShape*>(a), xa, *static_cast<const b2PolygonShape*>(b),
              xb);
  else if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle)
    v = Judge(*static_cast<const b2CircleShape*>(b), xb, *static_cast<const b2PolygonShape*>(a),
              xa);
  // In the order given: the general test's rounding may depend on it.
  if (v == Verdict::Undecided) return b2TestOverlap(a, 0, b, 0, xa, xb);
  return v == Verdict::Overlap;
}

}  // namespace sw

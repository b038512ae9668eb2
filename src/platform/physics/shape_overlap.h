#pragma once
// Overlap tests of two placed shapes that give the answer of Box2D's general test
// (b2TestOverlap) at a fraction of its cost where the shapes allow.
#include <box2d/box2d.h>

namespace sw {

/// Whether a circle and a convex polygon overlap: the same answer as
/// b2TestOverlap(polygon, circle), found from the centre's distance to the polygon.
bool CirclePolygonOverlap(const b2CircleShape& circle, const b2Transform& xc,
                          const b2PolygonShape& polygon, const b2Transform& xp);

/// b2TestOverlap(a, 0, b, 0, xa, xb) of two single-child shapes, by the circle's distance where
/// a circle meets a polygon.
bool TestOverlap(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb);

}  // namespace sw

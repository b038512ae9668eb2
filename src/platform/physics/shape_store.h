#pragma once
// ShapeStore: a collider's box or circle kept by value, so a shape can exist without a Box2D
// fixture (triggers have none).
#include <box2d/box2d.h>

namespace sw {

struct ShapeStore {
  b2CircleShape circle;
  b2PolygonShape polygon;
  bool is_circle = true;

  const b2Shape* get() const {
    return is_circle ? static_cast<const b2Shape*>(&circle) : static_cast<const b2Shape*>(&polygon);
  }
};

}  // namespace sw

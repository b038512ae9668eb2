#pragma once
// BodyState: where a body is and whether it is in play, for the world and the triggers riding on
// it. A body with no solid collider meets nothing in Box2D, so Box2D keeps it switched off and the
// world moves it itself, with Box2D's own integration (a shot costs no Box2D island); its pose and
// the parts of its state Box2D keeps out of reach are held here.
#include <box2d/box2d.h>

namespace sw {

struct BodyState {
  b2Body* body = nullptr;
  bool light = true;     // no solid fixture has joined it: the world moves it
  bool enabled = false;  // the component's switch, while light (the Box2D body stays off)
  // A light body's pose, as Box2D would keep it.
  b2Transform xf;
  b2Vec2 center{0, 0};
  float angle = 0;
  // What Box2D keeps of a light body that has no getter.
  b2Vec2 force{0, 0};
  float torque = 0;
  float sleep_time = 0;

  const b2Transform& transform() const { return light ? xf : body->GetTransform(); }
  b2Vec2 position() const { return light ? xf.p : body->GetPosition(); }
  float rotation() const { return light ? angle : body->GetAngle(); }
  bool on() const { return light ? enabled : body->IsEnabled(); }
  /// Takes the pose of the Box2D body (after it was placed there).
  void PoseFromBody() {
    xf = body->GetTransform();
    center = body->GetWorldCenter();
    angle = body->GetAngle();
  }
};

}  // namespace sw

#include "platform/physics/collider2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/scene.h"

namespace sw {

Collider2D::Collider2D(const Collider2D& o)
    : Component(o),
      isTrigger(o.isTrigger),
      offset(o.offset),
      friction(o.friction),
      bounciness(o.bounciness) {}

Collider2D::~Collider2D() {
  if ((fixture_ || static_body_) && gameObject() && gameObject()->scene())
    gameObject()->scene()->physics().DetachCollider(this);
}

void Collider2D::Awake() {
  gameObject()->colliders_.push_back(this);
}

void Collider2D::OnEnable() {
  scene()->physics().MarkDirty(this);
}

void Collider2D::OnDisable() {
  scene()->physics().DetachCollider(this);
}

void Collider2D::OnDestroy() {
  scene()->physics().DetachCollider(this);
  std::erase(gameObject()->colliders_, this);
}

void Collider2D::Refresh() {
  if (!gameObject() || gameObject()->isTemplate() || !scene() || destroyed()) return;
  if (!isActiveAndEnabled()) return;
  scene()->physics().MarkDirty(this);
}

bool Collider2D::OverlapPoint(Vec2 p) const {
  return fixture_ && fixture_->TestPoint(b2Vec2(p.x, p.y));
}

b2Fixture* BoxCollider2D::CreateFixture(b2Body* body, b2FixtureDef& def, Vec2 center,
                                        float angle_rad, Vec2 scale) const {
  b2PolygonShape shape;
  float hx = std::max(0.005f, std::fabs(size.x * scale.x) * 0.5f);
  float hy = std::max(0.005f, std::fabs(size.y * scale.y) * 0.5f);
  shape.SetAsBox(hx, hy, b2Vec2(center.x, center.y), angle_rad);
  def.shape = &shape;
  return body->CreateFixture(&def);
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body* body, b2FixtureDef& def, Vec2 center,
                                           float /*angle_rad*/, Vec2 scale) const {
  b2CircleShape shape;
  shape.m_p.Set(center.x, center.y);
  shape.m_radius = std::max(0.005f, radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
  def.shape = &shape;
  return body->CreateFixture(&def);
}

}  // namespace sw

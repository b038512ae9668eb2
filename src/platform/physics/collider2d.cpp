/*
 * Turns collider settings and life-cycle calls into requests to the scene's PhysicsWorld, which
 * owns the fixtures, sensors and records. Waking registers the collider, enabling queues it for
 * building, disabling detaches it, and the destructor gives its record back. Shape changes are
 * queued too, and the world later calls MakeShape with the placement it worked out; friction and
 * bounciness are handed over at once.
 */
#include "platform/physics/collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/shape_store.h"

namespace sw {
namespace {

// Settings of a collider on a live object reach the physics; a template's are only stored.
PhysicsWorld* LiveWorld(const Collider2D& c) {
  GameObject* g = c.gameObject();
  if (!g || g->isTemplate() || !g->scene() || c.destroyed()) return nullptr;
  return g->physicsWorld();
}

// Below this a shape would be degenerate for Box2D.
constexpr float kMinExtent = 0.005f;

}  // namespace

// The copy gets no id_, so it asks for a record of its own; with a shared id, either destructor
// would free the other's shape.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o),
      is_trigger_(o.is_trigger_),
      offset_(o.offset_),
      friction_(o.friction_),
      bounciness_(o.bounciness_) {}

Collider2D::~Collider2D() {
  if (!id_) return;
  if (PhysicsWorld* w = World()) w->ForgetCollider(this);
}

// Unlike LiveWorld, this accepts a destroyed component, so the destructor can still reach the
// world and free the record.
PhysicsWorld* Collider2D::World() const {
  GameObject* g = gameObject();
  return g && !g->isTemplate() && g->scene() ? g->physicsWorld() : nullptr;
}

// Without a world id_ stays empty, and the next shapeId() call tries again.
ShapeId Collider2D::MakeRecord() const {
  if (PhysicsWorld* w = World()) id_ = w->CreateShape(const_cast<Collider2D*>(this));
  return id_;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  PhysicsWorld* w = id_ ? World() : nullptr;
  return w ? w->AttachedRigidbody(id_) : nullptr;
}

uint32_t Collider2D::serial() const {
  PhysicsWorld* w = id_ ? World() : nullptr;
  return w ? w->SerialOf(id_) : 0;
}

b2Fixture* Collider2D::fixture() const {
  PhysicsWorld* w = id_ ? World() : nullptr;
  return w ? w->FixtureOf(id_) : nullptr;
}

void Collider2D::Awake() {
  gameObject()->physicsWorld()->ColliderAwoke(this);
}

void Collider2D::OnEnable() {
  gameObject()->physicsWorld()->MarkDirty(this);
}

void Collider2D::OnDisable() {
  gameObject()->physicsWorld()->DetachCollider(this);
}

void Collider2D::OnDestroy() {
  gameObject()->physicsWorld()->ColliderDestroyed(this);
}

// A disabled collider needs no mark: OnEnable queues it, and the new values are read then.
void Collider2D::ShapeChanged() {
  if (PhysicsWorld* w = LiveWorld(*this); w && isActiveAndEnabled()) w->MarkDirty(this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == is_trigger_) return;
  is_trigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  if (PhysicsWorld* w = LiveWorld(*this)) w->ApplyMaterial(this);
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  if (PhysicsWorld* w = LiveWorld(*this)) w->ApplyMaterial(this);
}

bool Collider2D::OverlapPoint(Vec2 p) const {
  PhysicsWorld* w = LiveWorld(*this);
  return w && w->OverlapPoint(*this, p);
}

void BoxCollider2D::SetSize(Vec2 size) {
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::MakeShape(ShapeStore& out, Vec2 center, float angle_rad, Vec2 scale) const {
  // Box2D wants positive half extents, so a mirrored scale is made absolute: width 2 at scale -3
  // gives |-6| * 0.5 = 3.
  float hx = std::max(kMinExtent, std::fabs(size_.x * scale.x) * 0.5f);
  float hy = std::max(kMinExtent, std::fabs(size_.y * scale.y) * 0.5f);
  out.polygon.SetAsBox(hx, hy, b2Vec2(center.x, center.y), angle_rad);
  out.is_circle = false;
}

void CircleCollider2D::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::MakeShape(ShapeStore& out, Vec2 center, float /*angle_rad*/,
                                 Vec2 scale) const {
  out.circle.m_p.Set(center.x, center.y);
  // A circle cannot stretch, so the larger axis decides: radius 0.5 at scale (2, -3) gives 0.5 * 3
  // = 1.5.
  out.circle.m_radius =
      std::max(kMinExtent, radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y)));
  out.is_circle = true;
}

}  // namespace sw

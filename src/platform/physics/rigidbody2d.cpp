/*
 * Keeps a body's settings in plain fields and forwards work on the live body to the scene's
 * PhysicsWorld through an id. Awake obtains that id, and OnEnable and OnDisable then switch the
 * body on and off. Setters store their value first, so it survives without a body; reads of motion
 * go to the Box2D body, and teleports go through the transform.
 */
#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"

namespace sw {

// id_ is left out on purpose: the copy has no body until its own Awake, and destroying it cannot
// take the source's body along.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : ComponentT<Rigidbody2D>(o),
      body_type_(o.body_type_),
      mass_(o.mass_),
      gravity_scale_(o.gravity_scale_),
      linear_drag_(o.linear_drag_),
      angular_drag_(o.angular_drag_),
      freeze_rotation_(o.freeze_rotation_),
      bullet_(o.bullet_) {}

Rigidbody2D::~Rigidbody2D() {
  // After OnDestroy the id is already stale, and the world ignores a stale id, so this second call
  // is harmless.
  if (PhysicsWorld* w = World()) w->DestroyBody(id_);
}

PhysicsWorld* Rigidbody2D::World() const {
  // Without an id no body was ever made, so the object and scene are not consulted. The id is not
  // cleared on destroy, so a world returned here does not prove the body still exists.
  if (!id_) return nullptr;
  GameObject* g = gameObject();
  return g && g->scene() ? g->physicsWorld() : nullptr;
}

b2Body* Rigidbody2D::body() const {
  PhysicsWorld* w = World();
  return w ? w->BodyOf(id_) : nullptr;
}

const std::vector<Collider2D*>& Rigidbody2D::attachedColliders() const {
  // Static, so the returned reference stays valid when there is no world.
  static const std::vector<Collider2D*> none;
  PhysicsWorld* w = World();
  return w ? w->CollidersOf(id_) : none;
}

void Rigidbody2D::Awake() {
  PhysicsWorld& w = *gameObject()->physicsWorld();
  id_ = w.CreateBody(this);
  // The mass setting holds before any collider joins: a body whose colliders are all switched
  // off from the start would otherwise have none, and neither fall nor take impulses.
  w.ApplyMass(id_);
  // Colliders already awake on this object or below join the new body.
  for (auto* c : gameObject()->GetComponentsInChildren<Collider2D>(true)) w.MarkDirty(c);
}

void Rigidbody2D::OnEnable() {
  if (!gameObject()->isDestroying()) gameObject()->physicsWorld()->BodySwitchedOn(id_);
}

void Rigidbody2D::OnDisable() {
  gameObject()->physicsWorld()->BodySwitchedOff(id_);
}

void Rigidbody2D::OnDestroy() {
  gameObject()->physicsWorld()->DestroyBody(id_);
}

Vec2 Rigidbody2D::velocity() const {
  b2Body* b = body();
  if (!b) return {};
  b2Vec2 v = b->GetLinearVelocity();
  return {v.x, v.y};
}
// Goes through the world, not straight to b2Body, because a new velocity can wake the body and the
// world keeps its own sleep clock.
void Rigidbody2D::SetVelocity(Vec2 v) {
  if (PhysicsWorld* w = World()) w->SetBodyVelocity(id_, v);
}
float Rigidbody2D::angularVelocity() const {
  b2Body* b = body();
  // Box2D works in radians: a half turn per second, about 3.14 there, reads as 180 here.
  return b ? b->GetAngularVelocity() * kRad2Deg : 0;
}
void Rigidbody2D::SetAngularVelocity(float deg_per_s) {
  if (PhysicsWorld* w = World()) w->SetBodyAngularVelocity(id_, deg_per_s * kDeg2Rad);
}
Vec2 Rigidbody2D::position() const {
  PhysicsWorld* w = World();
  return w && w->BodyOf(id_) ? w->BodyPosition(id_) : transform().position().xy();
}
float Rigidbody2D::rotation() const {
  PhysicsWorld* w = World();
  return w && w->BodyOf(id_) ? w->BodyRotation(id_) : transform().rotation();
}
void Rigidbody2D::SetPosition(Vec2 p) {
  // Only the transform changes here; the world moves the body at its next sync, and until then
  // position() reports the object's new pose.
  transform().SetPosition(p);
}
void Rigidbody2D::SetRotation(float degrees) {
  transform().SetRotation(degrees);
}

void Rigidbody2D::SetBodyType(BodyType t) {
  body_type_ = t;
  if (PhysicsWorld* w = World()) w->SetBodyType(id_, t);
}
void Rigidbody2D::SetMass(float m) {
  mass_ = m;
  // ApplyMass receives only the id, so mass_ must be stored before the call.
  if (PhysicsWorld* w = World()) w->ApplyMass(id_);
}
void Rigidbody2D::SetGravityScale(float g) {
  gravity_scale_ = g;
  if (b2Body* b = body()) b->SetGravityScale(g);
}
void Rigidbody2D::SetLinearDrag(float d) {
  linear_drag_ = d;
  if (b2Body* b = body()) b->SetLinearDamping(d);
}
void Rigidbody2D::SetAngularDrag(float d) {
  angular_drag_ = d;
  if (b2Body* b = body()) b->SetAngularDamping(d);
}
void Rigidbody2D::SetFreezeRotation(bool f) {
  freeze_rotation_ = f;
  if (b2Body* b = body()) {
    b->SetFixedRotation(f);
    World()->ApplyMass(id_);  // Box2D recomputed the mass from the shapes
  }
}
void Rigidbody2D::SetBullet(bool b) {
  bullet_ = b;
  if (b2Body* body_now = body()) body_now->SetBullet(b);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
  if (PhysicsWorld* w = World()) w->AddBodyForce(id_, force, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
  if (PhysicsWorld* w = World()) w->AddBodyTorque(id_, torque, mode);
}

}  // namespace sw

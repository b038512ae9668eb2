/*
 * Keeps a body's settings in plain fields and copies them to a Box2D body once Awake has made one.
 * Before that the setters only store their value; velocities, forces and torques are not stored,
 * so without a body they are dropped. Teleports go through the transform instead of the body.
 * ApplyMass has the last word on mass and must run again after each call that makes Box2D
 * recompute it.
 */
#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"

namespace sw {

// Copies the settings only: body_ stays null and colliders_ empty, so the copy never shares the
// source's Box2D body and gets its own in Awake.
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
  if (body_ && gameObject() && gameObject()->scene())
    gameObject()->scene()->physics().DestroyBody(this);
}

void Rigidbody2D::Awake() {
  gameObject()->rigidbody_ = this;
  body_ = scene()->physics().CreateBody(this);
  // The body starts switched off; OnEnable hands it to BodySwitchedOn.
  body_->SetEnabled(false);
  ApplyMass();
  // Colliders already awake on this object or below join the new body.
  for (auto* c : gameObject()->GetComponentsInChildren<Collider2D>(true))
    scene()->physics().MarkDirty(c);
}

void Rigidbody2D::OnEnable() {
  if (!gameObject()->isDestroying()) scene()->physics().BodySwitchedOn(this);
}

void Rigidbody2D::OnDisable() {
  scene()->physics().BodySwitchedOff(this);
}

void Rigidbody2D::OnDestroy() {
  // Another Rigidbody2D may have taken this slot in its own Awake; its entry must survive.
  if (gameObject()->rigidbody_ == this) gameObject()->rigidbody_ = nullptr;
  scene()->physics().DestroyBody(this);
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return {};
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}
void Rigidbody2D::SetVelocity(Vec2 v) {
  if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}
float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0;
}
void Rigidbody2D::SetAngularVelocity(float deg_per_s) {
  if (body_) body_->SetAngularVelocity(deg_per_s * kDeg2Rad);
}
Vec2 Rigidbody2D::position() const {
  if (!body_) return transform().position().xy();
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}
float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation();
}
// Moves the transform, not the body. The world pulls changed transforms before a step or query, so
// until then position() can still return the old place.
void Rigidbody2D::SetPosition(Vec2 p) {
  transform().SetPosition(p);
}
void Rigidbody2D::SetRotation(float degrees) {
  transform().SetRotation(degrees);
}

int Rigidbody2D::ToBox2D(BodyType t) {
  switch (t) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  return b2_dynamicBody;
}

void Rigidbody2D::SetBodyType(BodyType t) {
  body_type_ = t;
  if (!body_) return;
  body_->SetType(static_cast<b2BodyType>(ToBox2D(t)));
  ApplyMass();  // Box2D recomputed the mass from the shapes
}
void Rigidbody2D::SetMass(float m) {
  mass_ = m;
  ApplyMass();
}
void Rigidbody2D::SetGravityScale(float g) {
  gravity_scale_ = g;
  if (body_) body_->SetGravityScale(g);
}
void Rigidbody2D::SetLinearDrag(float d) {
  linear_drag_ = d;
  if (body_) body_->SetLinearDamping(d);
}
void Rigidbody2D::SetAngularDrag(float d) {
  angular_drag_ = d;
  if (body_) body_->SetAngularDamping(d);
}
void Rigidbody2D::SetFreezeRotation(bool f) {
  freeze_rotation_ = f;
  if (!body_) return;
  body_->SetFixedRotation(f);
  ApplyMass();  // Box2D recomputed the mass from the shapes
}
void Rigidbody2D::SetBullet(bool b) {
  bullet_ = b;
  if (body_) body_->SetBullet(b);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
  if (!body_) return;
  if (mode == ForceMode::Impulse)
    body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  else
    body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
  if (!body_) return;
  if (mode == ForceMode::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // The mass is a setting of its own, as designers expect, not the sum of shape densities.
  b2MassData md;
  // Without the reset, GetMassData would return what the last call here set, not the values of the
  // current shapes.
  body_->ResetMassData();
  body_->GetMassData(&md);
  float computed = md.mass;
  float m = mass_ > 0 ? mass_ : 1.0f;
  // Inertia scales with mass: shapes giving mass 4 and inertia 2, with mass_ 1, yield 2 * (1 / 4)
  // = 0.5. A mass_ of zero or less counts as 1.
  md.I = computed > 0 ? md.I * (m / computed) : 0.0f;
  md.mass = m;
  // Without shape mass there is no inertia to scale, and Box2D would not let torque turn the body;
  // mass 2 gets 0.2 here. Under fixed rotation Box2D ignores the value.
  if (md.I <= 0) md.I = m * 0.1f;
  body_->SetMassData(&md);
}

}  // namespace sw

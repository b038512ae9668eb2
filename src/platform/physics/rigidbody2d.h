#pragma once
// Rigidbody2D: a Box2D body that drives its object's transform. Every setting applies whenever
// it is set: on a live body at once, on a template when the copy's body is made.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class b2Body;

namespace sw {

enum class BodyType { Static, Kinematic, Dynamic };
enum class ForceMode { Force, Impulse };

class Rigidbody2D : public ComponentT<Rigidbody2D> {
 public:
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& o);
  ~Rigidbody2D() override;

  /// Dynamic bodies fall and are pushed; kinematic ones move only by their velocity; static
  /// ones stay.
  BodyType bodyType() const { return body_type_; }
  void SetBodyType(BodyType t);
  /// Mass in kilograms (dynamic bodies), whatever the size of the shapes.
  float mass() const { return mass_; }
  void SetMass(float m);
  float gravityScale() const { return gravity_scale_; }
  void SetGravityScale(float g);
  /// Linear and angular damping.
  float linearDrag() const { return linear_drag_; }
  void SetLinearDrag(float d);
  float angularDrag() const { return angular_drag_; }
  void SetAngularDrag(float d);
  bool freezeRotation() const { return freeze_rotation_; }
  void SetFreezeRotation(bool f);
  /// Continuous collision against other moving bodies, for fast solid bodies.
  bool bullet() const { return bullet_; }
  void SetBullet(bool b);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float deg_per_s);
  Vec2 position() const;
  float rotation() const;
  /// Teleports the body (and its object).
  void SetPosition(Vec2 p);
  void SetRotation(float degrees);
  /// A continuous force (applied over the next step) or an instant impulse, at the centre.
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  void AddTorque(float torque, ForceMode mode = ForceMode::Force);

  b2Body* body() const { return body_; }
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  static int ToBox2D(BodyType t);
  void ApplyMass();

  BodyType body_type_ = BodyType::Dynamic;
  float mass_ = 1.0f;
  float gravity_scale_ = 1.0f;
  float linear_drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  bool freeze_rotation_ = false;
  bool bullet_ = false;

  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
};

}  // namespace sw

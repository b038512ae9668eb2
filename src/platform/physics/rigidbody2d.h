#pragma once
// Rigidbody2D: a Box2D body that drives its object's transform. Every setting applies whenever
// it is set: on a live body at once, on a template when the copy's body is made. The body's
// state lives in the scene's PhysicsWorld; the component holds its id and reads through it.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_ids.h"

class b2Body;

namespace sw {

class PhysicsWorld;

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
  /// Where the body is, counting a move of its object made since the last step.
  Vec2 position() const;
  float rotation() const;
  /// Teleports the body (and its object); position() tells the new place at once.
  void SetPosition(Vec2 p);
  void SetRotation(float degrees);
  /// A continuous force (applied over the next step) or an instant impulse, at the centre.
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  void AddTorque(float torque, ForceMode mode = ForceMode::Force);

  /// The Box2D body, or null (a template, or after the component is gone).
  b2Body* body() const;
  /// The colliders that move with this body.
  const std::vector<Collider2D*>& attachedColliders() const;
  BodyId bodyId() const { return id_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  PhysicsWorld* World() const;

  BodyType body_type_ = BodyType::Dynamic;
  float mass_ = 1.0f;
  float gravity_scale_ = 1.0f;
  float linear_drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  bool freeze_rotation_ = false;
  bool bullet_ = false;

  BodyId id_;
};

}  // namespace sw

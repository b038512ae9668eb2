#pragma once
// Rigidbody2D: a Box2D body that drives its object's transform.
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

  // Settings, read when the body is made; the setters below also change a live body.
  BodyType bodyType = BodyType::Dynamic;
  float mass = 1.0f;
  float gravityScale = 1.0f;
  float linearDrag = 0.0f;
  float angularDrag = 0.05f;
  bool freezeRotation = false;
  /// Continuous collision for fast bodies.
  bool bullet = false;

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float deg_per_s);
  Vec2 position() const;
  float rotation() const;
  /// Teleports the body (and its object).
  void SetPosition(Vec2 p);
  void SetRotation(float degrees);
  void SetBodyType(BodyType t);
  void SetGravityScale(float g);
  void SetMass(float m);
  void SetFreezeRotation(bool f);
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
  void ApplyMass();
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
};

}  // namespace sw

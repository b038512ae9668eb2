#pragma once
// Box and circle colliders: solid or trigger, switched off by disabling them. A collider joins
// the Rigidbody2D on its object or nearest parent; without one it stays where its object puts
// it. Every setting applies whenever it is set (from the next step or query on). The shape's
// state lives in the scene's PhysicsWorld; the component holds its id and reads through it.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_ids.h"

class b2Fixture;

namespace sw {

class Rigidbody2D;
class GameObject;
class PhysicsWorld;
struct ShapeStore;

class Collider2D : public Component {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D& o);
  ~Collider2D() override;

  /// A trigger reports overlaps (OnTriggerEnter2D, Stay, Exit) and pushes nothing; a solid
  /// collider collides (OnCollisionEnter2D). A trigger needs no Rigidbody2D to be heard.
  bool isTrigger() const { return is_trigger_; }
  void SetIsTrigger(bool trigger);
  /// Where the shape's centre sits from the object's origin, in the object's own units.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  /// Restitution: 0 stops dead, 1 bounces back at full speed.
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  /// The body this collider moves with, or null.
  Rigidbody2D* attachedRigidbody() const;
  /// Whether the world point lies inside the shape.
  bool OverlapPoint(Vec2 p) const;
  /// Order of creation in its scene; contacts are delivered in this order.
  uint32_t serial() const;
  /// The Box2D fixture of a solid collider, as of the last step or query (triggers have none).
  b2Fixture* fixture() const;
  /// Its record in the scene's physics world, made when first asked for (none on a template).
  ShapeId shapeId() const { return id_ ? id_ : MakeRecord(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// A setting of the shape changed: the collider is rebuilt before the next step or query.
  void ShapeChanged();

 public:
  /// Makes the shape in the frame it is placed in: centre, angle and the object's world scale.
  virtual void MakeShape(ShapeStore& out, Vec2 center, float angle_rad, Vec2 scale) const = 0;

 private:
  ShapeId MakeRecord() const;
  PhysicsWorld* World() const;
  bool is_trigger_ = false;
  Vec2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
  mutable ShapeId id_;
};

class BoxCollider2D : public ComponentT<BoxCollider2D, Collider2D> {
 public:
  /// Width and height in the object's own units.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  void MakeShape(ShapeStore& out, Vec2 center, float angle_rad, Vec2 scale) const override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider2D : public ComponentT<CircleCollider2D, Collider2D> {
 public:
  /// In the object's own units (the larger axis of its scale applies).
  float radius() const { return radius_; }
  void SetRadius(float radius);
  void MakeShape(ShapeStore& out, Vec2 center, float angle_rad, Vec2 scale) const override;

 private:
  float radius_ = 0.5f;
};

/// What a collision reports to each side.
struct Collision2D {
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // this side's collider
  GameObject* gameObject = nullptr;     // the other object
  Rigidbody2D* rigidbody = nullptr;     // the other body, if any
  Vec2 relativeVelocity{};
  Vec2 normal{};  // from this side towards the other
  Vec2 point{};
};

}  // namespace sw

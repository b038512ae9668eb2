#pragma once
// Box and circle colliders: solid or trigger, switched off by disabling them. A collider joins
// the Rigidbody2D on its object or nearest parent; without one it is fixed in place.
#include "platform/core/component.h"
#include "platform/core/math.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace sw {

class Rigidbody2D;
class GameObject;

class Collider2D : public Component {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D& o);
  ~Collider2D() override;

  bool isTrigger = false;
  Vec2 offset{};
  float friction = 0.4f;
  float bounciness = 0.0f;

  /// The body this collider moves with, or null when fixed in place.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  /// Rebuilds the shape after a change of size, offset, trigger flag or scale.
  void Refresh();
  /// Whether the world point lies inside the shape.
  bool OverlapPoint(Vec2 p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  b2Fixture* fixture() const { return fixture_; }

 protected:
  /// Makes the Box2D fixture in the body's frame, given the collider's placement in that frame.
  virtual b2Fixture* CreateFixture(b2Body* body, b2FixtureDef& def, Vec2 center, float angle_rad,
                                   Vec2 scale) const = 0;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* static_body_ = nullptr;  // own fixed body when no Rigidbody2D is found
  b2Fixture* fixture_ = nullptr;
  bool dirty_ = false;
};

class BoxCollider2D : public ComponentT<BoxCollider2D, Collider2D> {
 public:
  Vec2 size{1, 1};

 protected:
  b2Fixture* CreateFixture(b2Body* body, b2FixtureDef& def, Vec2 center, float angle_rad,
                           Vec2 scale) const override;
};

class CircleCollider2D : public ComponentT<CircleCollider2D, Collider2D> {
 public:
  float radius = 0.5f;

 protected:
  b2Fixture* CreateFixture(b2Body* body, b2FixtureDef& def, Vec2 center, float angle_rad,
                           Vec2 scale) const override;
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

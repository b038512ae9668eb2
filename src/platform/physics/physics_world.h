#pragma once
// PhysicsWorld: one Box2D world per scene. Contacts are collected during the Box2D step and
// delivered to both objects' components after it, so handlers may spawn and destroy freely.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/layers.h"

class b2World;
class b2Body;
class b2Fixture;

namespace sw {

class Collider2D;
class Rigidbody2D;
class Scene;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point{};
  Vec2 normal{};
  float distance = 0;
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene* scene);
  ~PhysicsWorld();

  Vec2 gravity() const;
  void SetGravity(Vec2 g);

  /// Every collider (solid or trigger) overlapping the circle, on the layers of mask.
  std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t mask = kAllLayers);
  /// The first collider overlapping the circle, or null.
  Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t mask = kAllLayers);
  /// The nearest collider along the ray within distance, on the layers of mask.
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask = kAllLayers);

  /// One Box2D step of dt, then transforms written back and contacts delivered.
  void Step(float dt);
  int bodyCount() const;
  b2World* world() { return world_.get(); }

  // Bookkeeping used by the components.
  void MarkDirty(Collider2D* c);
  void FlushDirty();
  b2Body* CreateBody(Rigidbody2D* rb);
  void DestroyBody(Rigidbody2D* rb);
  void DetachCollider(Collider2D* c);
  /// Pushes a moved object's transform to its body or fixed colliders.
  void SyncFromTransform(class GameObject* object);

 private:
  class ContactListener;
  class ContactFilter;
  struct PendingContact {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
    Ref<Collider2D> a, b;
    Vec2 normal{}, point{}, relative_velocity{};
  };
  void AttachCollider(Collider2D* c);
  void Deliver();
  void DeliverStays();

  Scene* scene_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactListener> listener_;
  std::unique_ptr<ContactFilter> filter_;
  std::vector<Ref<Collider2D>> dirty_;
  std::vector<PendingContact> pending_;
  struct TriggerPair {
    Ref<Collider2D> a, b;
    int touching = 0;  // Box2D may report several contacts for one pair
    bool fresh = true;
  };
  std::unordered_map<uint64_t, TriggerPair> trigger_pairs_;
  bool in_step_ = false;
};

}  // namespace sw

#pragma once
// PhysicsWorld: one Box2D world per scene. Solid colliders are Box2D fixtures; triggers take the
// engine's own overlap path (TriggerOverlaps). Before each step and each query the world pulls
// the transforms that changed; contacts found in a step are delivered to both objects'
// components after it, in the order of the colliders' creation, so handlers may spawn and
// destroy freely. Every contact a step found reaches both sides, whatever a handler did with an
// earlier contact of that step; what is destroyed takes part in no later step.
//
// The world keeps the records of its bodies and shapes; Rigidbody2D and Collider2D hold ids of
// them (with generations, so the id of a freed record names nothing) and read through the world.
// A body that no solid collider has joined (a shot: a body with a trigger) meets nothing in Box2D;
// Box2D keeps it switched off and the world moves it itself, as Box2D would, so thousands of shots
// cost no Box2D islands.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/body_state.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_ids.h"

class b2World;
class b2Body;
class b2Fixture;
struct b2Filter;

namespace sw {

class Collider2D;
class Component;
class Rigidbody2D;
class GameObject;
enum class BodyType;
enum class ForceMode;
class ChangeList;
class TriggerOverlaps;
class LayerBits;
struct ShapeStore;
struct TriggerSensor;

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
  /// `changes`: the scene's list of objects moved or relayered, which each step drains.
  explicit PhysicsWorld(ChangeList& changes);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec2 gravity() const;
  void SetGravity(Vec2 g);

  /// Every collider (solid or trigger) overlapping the circle, on the layers of mask, in the
  /// order of their creation.
  std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t mask = kAllLayers);
  /// The first such collider, or null.
  Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t mask = kAllLayers);
  /// The nearest collider (solid or trigger) along the ray within distance, on the layers of
  /// mask.
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask = kAllLayers);
  /// Whether the world point lies inside the collider's shape.
  bool OverlapPoint(const Collider2D& collider, Vec2 point);

  /// One step of dt: changed transforms pulled, the Box2D step, bodies written back to their
  /// objects, trigger overlaps found, then every contact of the step delivered.
  void Step(float dt);
  int bodyCount() const;
  /// Trigger colliders in the overlap path, and the overlapping pairs they are in.
  int triggerCount() const;
  int triggerPairCount() const;
  b2World* world() { return world_.get(); }

  /// Pushes every changed transform, layer and collider setting to Box2D and the triggers.
  /// Steps and queries do this first; so settings apply whenever they are made.
  void SyncTransforms();

  // Bookkeeping used by the components and the scene.
  /// A new body for the component, switched off until the component is enabled.
  BodyId CreateBody(Rigidbody2D* rb);
  /// The body goes; its surviving colliders become fixed in place. An old id does nothing.
  void DestroyBody(BodyId id);
  /// The Box2D body of a live record, or null.
  b2Body* BodyOf(BodyId id) const;
  const std::vector<Collider2D*>& CollidersOf(BodyId id) const;
  /// Where the body is: its object's pose when that moved since the last sync (and the body
  /// will be put there), the body's own otherwise.
  Vec2 BodyPosition(BodyId id) const;
  float BodyRotation(BodyId id) const;
  void SetBodyType(BodyId id, BodyType t);
  // What wakes a body, or acts on what Box2D keeps out of reach, passes through the world.
  void SetBodyVelocity(BodyId id, Vec2 v);
  void SetBodyAngularVelocity(BodyId id, float radians_per_s);
  void AddBodyForce(BodyId id, Vec2 force, ForceMode mode);
  void AddBodyTorque(BodyId id, float torque, ForceMode mode);
  /// Whether the world moves the body itself (it has no solid collider yet).
  bool MovesItself(BodyId id) const;
  /// The component's mass setting onto its body (dynamic bodies), whatever its shapes.
  void ApplyMass(BodyId id);
  /// A body was switched off: its triggers' contacts end like those of a removed collider.
  void BodySwitchedOff(BodyId id);
  /// A body comes back where its object now is, with its triggers.
  void BodySwitchedOn(BodyId id);

  /// The collider's record (a Collider2D makes it through shapeId()).
  ShapeId CreateShape(Collider2D* c);
  /// The collider woke: it takes its creation serial and joins its object's parts.
  void ColliderAwoke(Collider2D* c);
  void ColliderDestroyed(Collider2D* c);
  Rigidbody2D* AttachedRigidbody(ShapeId id) const;
  uint32_t SerialOf(ShapeId id) const;
  b2Fixture* FixtureOf(ShapeId id) const;
  /// A collider's shape or settings changed: it is rebuilt at the next sync.
  void MarkDirty(Collider2D* c);
  void DetachCollider(Collider2D* c);
  /// The collider is being freed: it goes with its contacts, unheard.
  void ForgetCollider(Collider2D* c);
  /// The collider's friction and bounciness, applied to its fixture and its contacts.
  void ApplyMaterial(Collider2D* c);
  /// Destroyed objects leave at once: their colliders go and their bodies are switched off.
  void TakeOutOfPlay(const std::vector<GameObject*>& objects);
  /// A destroyed collider leaves at once too, as its object would (other components wait for
  /// the end of the frame).
  void TakeOutOfPlay(Component* component);
  /// Whether the object has a body or a collider in this world.
  bool HasParts(const GameObject* g) const;
  /// Ends the trigger contacts of colliders that left (disabled, destroyed): the other side
  /// hears its exit now. The scene calls this at the end of the frame, before freeing objects.
  void EndContactsOfRemoved();
  /// Drops every contact unheard (the scene is going).
  void ForgetContacts();
  uint32_t NextSerial() { return ++serial_; }

 private:
  class ContactListener;
  struct Collision {
    uint64_t key;
    Ref<Collider2D> a, b;
    Vec2 normal{}, point{}, relative_velocity{};
  };
  struct BodyRecord {
    uint32_t generation = 1;
    bool live = false;
    Rigidbody2D* rigidbody = nullptr;
    std::unique_ptr<BodyState> state;
    std::vector<Collider2D*> colliders;  // attached to it
  };
  struct ShapeRecord {
    uint32_t generation = 1;
    bool live = false;
    Collider2D* collider = nullptr;
    BodyId body;                       // the body it rides on, if any
    Rigidbody2D* rigidbody = nullptr;  // that body's component
    b2Body* static_body = nullptr;     // own fixed body of a solid collider with no Rigidbody2D
    b2Fixture* fixture = nullptr;      // solid colliders
    TriggerSensor* sensor = nullptr;   // triggers
    uint32_t serial = 0;
    bool dirty = false;
    bool leaving = false;  // destroyed this frame: out of play until it is freed
  };
  /// An object's body and colliders, found by the object's handle.
  struct Parts {
    HandleTable::Handle object{};
    BodyId body;
    std::vector<Collider2D*> colliders;
  };
  BodyRecord* Find(BodyId id);
  const BodyRecord* Find(BodyId id) const;
  ShapeRecord& Shape(const Collider2D* c);
  const ShapeRecord* FindShape(ShapeId id) const;
  Parts* PartsOf(const GameObject* g);
  const Parts* PartsOf(const GameObject* g) const;
  Parts& MakeParts(const GameObject* g);
  void DropPartsIfEmpty(const GameObject* g);
  Rigidbody2D* RigidbodyOf(const ShapeRecord& r) const;
  /// Whether the body's object, or a parent, moved since the last sync.
  bool MovedSinceSync(const GameObject* g) const;
  void FlushDirty();
  void AttachCollider(Collider2D* c);
  /// Gives a solid collider its new shape on its existing fixture; false when it needs a new one.
  bool ReshapeInPlace(ShapeRecord& r, BodyRecord* body, const ShapeStore& shape,
                      const b2Filter& filter);
  void DetachShape(ShapeRecord& r);
  void RefilterAll();
  void Refilter(Collider2D* c);
  void SyncObject(GameObject* g, uint8_t what, const BodyRecord* moved_body);
  void FollowBody(const BodyRecord& rb);
  void WriteBackBodies();
  /// One step of the bodies the world moves itself, as Box2D moves a body alone in its island.
  void MoveLightBodies(float dt);
  /// A solid fixture is joining a body the world moved: Box2D takes it over from here.
  void HandToBox2D(BodyState& s);
  /// A Box2D call that wakes the body restarts its sleep clock; this keeps ours in step.
  static void Woken(BodyState& s);
  template <class Events>
  void DeliverTriggers(const Events& events);
  void DeliverCollisions();
  bool TakesPart(const Collider2D* c) const;
  bool Hears(const Collider2D* c) const;

  ChangeList& changes_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactListener> listener_;
  std::unique_ptr<TriggerOverlaps> triggers_;
  std::unique_ptr<LayerBits> layer_bits_;
  std::vector<Ref<Collider2D>> dirty_;
  std::vector<Collision> collisions_;
  std::vector<BodyRecord> bodies_;
  std::vector<uint32_t> free_bodies_;
  std::vector<ShapeRecord> shapes_;
  std::vector<uint32_t> free_shapes_;
  std::vector<Parts> parts_;
  std::vector<uint32_t> free_parts_;
  std::vector<uint32_t> parts_by_handle_;  // 1 + index into parts_, by object handle index
  uint32_t serial_ = 0;
  uint32_t layers_version_ = 0;
  bool removed_ = false;  // a collider left since its contacts were last ended
};

}  // namespace sw

#pragma once
// Component: a behaviour on a game object, called by the engine at defined points of the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sw {

class GameObject;
class Transform;
class Scene;
class Collider2D;
struct Collision2D;
class Routine;
class Engine;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  ~Component() override = default;

  /// Once, when the object first becomes active (at creation for an active object).
  virtual void Awake() {}
  /// Each time the component becomes enabled and its object active.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  /// Once, before the component's first FixedUpdate or Update.
  virtual void Start() {}
  /// Each frame.
  virtual void Update() {}
  /// Each frame, after every Update and before routines run.
  virtual void LateUpdate() {}
  /// Each physics step (0.02 s of game time).
  virtual void FixedUpdate() {}
  /// When the object (or this component) is destroyed, at the end of the frame.
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}

  /// A copy of this component's fields, for Instantiate. Written once by ComponentT.
  virtual std::unique_ptr<Component> Clone() const = 0;

  GameObject* gameObject() const { return game_object_; }
  Transform& transform() const;
  Scene* scene() const;
  Engine* engine() const;

  bool enabled() const { return enabled_; }
  /// Switches the component on or off (OnEnable/OnDisable when its object is active).
  void SetEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool destroyed() const { return destroyed_; }

  // Conveniences that forward to the object and its scene.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  /// Starts a timed routine owned by this component's object; it runs until its first wait now.
  void StartRoutine(Routine routine);
  /// Ends every routine this component started.
  void StopAllRoutines();
  /// Calls fn after `delay` seconds of game time (at the start of the physics step it falls due
  /// at), unless this component is gone by then.
  void Invoke(std::function<void()> fn, float delay);
  /// Cancels every pending Invoke of this component.
  void CancelInvoke();

 private:
  friend class GameObject;
  friend class Scene;
  friend class SceneIndex;
  GameObject* game_object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_called_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  uint64_t lookup_order_ = 0;  // its place among its object's components, for scene lookups
};

/// CRTP helper: `class Foo : public ComponentT<Foo>` gets a Clone() that copies every field.
template <class Derived, class Base = Component>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace sw

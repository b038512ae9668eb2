#pragma once
// GameObject: a named, tagged object of a scene (or a template) carrying components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace sw {

class Scene;
class ChangeList;
class PhysicsWorld;

class GameObject : public Object {
 public:
  GameObject(Scene* scene, std::string name, bool is_template);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;

  const std::string& tag() const { return tag_; }
  /// Re-tags the object; tag lookups see the new tag at once.
  void SetTag(std::string tag);

  /// The physics layer (0 to 31) the object's colliders are on.
  int layer() const { return layer_; }
  /// Moves the object to another layer; its colliders are refiltered before the next step or
  /// query. A value outside 0 to 31 means layer 0.
  void SetLayer(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  /// Its scene's physics world, which holds its body and colliders (null outside a scene).
  PhysicsWorld* physicsWorld() const { return physics_world_; }
  /// Templates are authored prototypes outside the scene: no hooks ever run on them.
  bool isTemplate() const { return is_template_; }
  /// Destroy was called on it or a parent: it has left play and goes at the end of the frame.
  bool isDestroying() const { return destroying_; }
  /// The object's tree outlives scene loads (Scene::DontDestroyOnLoad on its root).
  bool keptOnLoad() const;

  bool activeSelf() const { return active_self_; }
  /// Active itself and every parent up to the root. Kept, not walked: many components ask it
  /// every call.
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  /// Shows or hides the object (and so its children): OnEnable/OnDisable of their components.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  /// Adds a component built from args. On a live object its Awake and OnEnable run at once.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  /// The first component of type T (or derived from it), or null.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth-first from this object; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (include_inactive || activeInHierarchy())
      if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, include_inactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent())
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  GameObject* parent() const;
  /// Creates a child object in the same scene (or template).
  GameObject* CreateChild(std::string child_name);

  /// Notes a change (ChangeList bits) for the physics to pull.
  void MarkChanged(uint8_t what);
  /// The changes noted since the physics last pulled them.
  uint8_t pendingChanges() const { return change_bits_; }
  /// Hands the noted changes to the physics and clears them.
  uint8_t TakeChanges() {
    uint8_t what = change_bits_;
    change_bits_ = 0;
    return what;
  }

 private:
  friend class Scene;
  friend class Component;
  friend class Transform;
  friend class SceneIndex;
  void Attach(std::unique_ptr<Component> c);
  /// Works out activeInHierarchy again for this object and its tree after its own flag or its
  /// parent changed.
  void RefreshActiveInHierarchy();
  /// Tells the scene's lookups that the object may have come into or left play.
  void Reindex();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject()->CollectInChildren<T>(out, include_inactive);
  }

  Scene* scene_;
  std::string tag_ = "Untagged";
  // Lookup bookkeeping: the object's place in its scene's creation order, whether the scene's
  // lookups list it (live, not destroying, active in the hierarchy), and the order given to the
  // next component so lookups list an object's components as it holds them.
  uint64_t creation_order_ = 0;
  uint64_t next_component_order_ = 0;
  bool indexed_ = false;
  ChangeList* changes_ = nullptr;  // the scene's list; null for templates
  PhysicsWorld* physics_world_ = nullptr;
  uint8_t change_bits_ = 0;        // listed there while not 0
  int layer_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;  // active_self_ here and on every parent
  bool is_template_ = false;
  bool destroying_ = false;
  bool keep_on_load_ = false;   // set on a root: the tree moves to the next scene on a load
  bool awake_pending_ = false;  // created while the scene was being built
};

template <class T>
T* Component::GetComponent() const {
  return game_object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool include_inactive) const {
  return game_object_->GetComponentInChildren<T>(include_inactive);
}

}  // namespace sw

#pragma once
// Scene: owns its objects and templates, their lookups, deferred destruction, routines and
// delayed calls, and its physics world.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/change_list.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/scene/scene_index.h"

namespace sw {

class Engine;
class PhysicsWorld;

class Scene {
 public:
  Scene(Engine* engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine* engine() const { return engine_; }
  PhysicsWorld& physics() { return *physics_; }
  /// Objects moved or relayered since the physics last looked (the physics drains it).
  ChangeList& changes() { return changes_; }

  /// A new live object (a child when parent is given).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  /// A new template: kept outside the scene, never updated, copied by Instantiate.
  GameObject* CreateTemplate(std::string name);

  /// Copies a template or a live object (with its children) into the scene at a world
  /// position and rotation, under parent if given. Awake and OnEnable run at once, Start
  /// before the copy's first FixedUpdate or Update.
  GameObject* Instantiate(GameObject* original, Vec3 position, float rotation,
                          GameObject* parent = nullptr);
  /// Copies keeping the original's local position and rotation.
  GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);

  /// Takes the object and its children out of play at once (no more update calls, contacts or
  /// query results, their bodies and colliders off) and removes them at the end of this frame,
  /// when OnDisable and OnDestroy run. With a delay, it leaves play at the start of the physics
  /// step at which `delay` seconds of game time have passed (counted from the current step, or
  /// between steps from the next one), and is removed at the end of that frame.
  void Destroy(GameObject* object, float delay = 0);
  /// Removes one component at the end of the frame.
  void Destroy(Component* component);

  /// Keeps an object's whole tree (from its root) through later scene loads: the next scene
  /// takes it over as it is, with its routines, delayed calls and timed destruction, and no
  /// creation hook runs on it again. A template may be kept too, for the copies a kept object
  /// makes. Trees with physics bodies or colliders stay with their scene (a warning says so).
  void DontDestroyOnLoad(GameObject* object);
  /// Moves every kept tree, template and what belongs to them into the next scene (the
  /// engine calls this on a scene load, before the old scene goes).
  void HandOverKept(Scene& next);

  /// First active object with this name (or a path "a/b" from a root), or null.
  GameObject* Find(const std::string& name) const;
  /// First active object with this tag, or null.
  GameObject* FindWithTag(std::string_view tag) const;
  /// Every active object with this tag, in creation order.
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  /// A template by name, or null.
  GameObject* FindTemplate(const std::string& name) const;
  /// First component of type T (or derived from it) on an active object, in creation order.
  template <class T>
  T* FindObjectOfType() const {
    Component* c = index_.OfType<T>().First();
    return c ? static_cast<T*>(c) : nullptr;
  }
  /// Every component of type T (or derived from it) on active objects, in creation order (an
  /// object's components in the order it holds them).
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    const auto& list = index_.OfType<T>();
    std::vector<T*> out;
    out.reserve(list.size());
    list.ForEach([&](Component* c) { out.push_back(static_cast<T*>(c)); });
    return out;
  }
  /// Every live object, in creation order (including inactive ones).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  size_t objectCount() const { return objects_.size(); }

  // Routines and delayed calls (reached through Component::StartRoutine and Invoke).
  void StartRoutine(Component* owner, Routine routine);
  void StopRoutines(Component* owner);
  void Invoke(Component* owner, std::function<void()> fn, float delay);
  void CancelInvoke(Component* owner);
  /// Calls fn after delay seconds of game time, tied to no component.
  void Invoke(std::function<void()> fn, float delay);

  // The frame's phases, driven by Engine::Frame.
  void RunPendingStarts();
  void FixedUpdateAll();
  void UpdateAll();
  void LateUpdateAll();
  void RunRoutines();
  /// Timed destruction and delayed calls that are due by this physics step.
  void RunTimers();
  void EndOfFrame();
  /// Awake and OnEnable of everything a scene builder created.
  void FinishBuilding();
  bool building() const { return building_; }

 private:
  friend class GameObject;
  friend class Component;

  GameObject* NewObject(std::string name, GameObject* parent, bool is_template);
  GameObject* CloneTree(GameObject* original, GameObject* parent, CloneRemap& remap,
                        std::unordered_set<const GameObject*>& made);
  GameObject* Copy(GameObject* original, GameObject* parent);
  void Activate(GameObject* object);  // Awake + OnEnable of a subtree that became active
  void Deactivate(GameObject* object);
  void AwakeAndEnable(Component* c);
  void DisableComponent(Component* c);
  void DestroyNow(GameObject* object);
  void DestroyAll();
  void CollectTree(GameObject* root, std::vector<GameObject*>& out);
  bool HasPhysics(GameObject* root);
  /// Lists the object in the lookups, or takes it out, as it is now in play or not.
  void Reindex(GameObject* object);
  /// Puts a new or arriving object at the end of the creation order and into the lookups.
  void Enlist(GameObject* object);

  struct RoutineEntry {
    Ref<Component> owner;
    std::unique_ptr<Routine> routine;
  };
  struct InvokeEntry {
    Ref<Component> owner;
    bool owned = false;
    double at = 0;
    std::function<void()> fn;
  };
  struct TimedDestroy {
    Ref<GameObject> object;
    double at = 0;
  };

  Engine* engine_;
  std::string name_;
  ChangeList changes_;  // before physics_ and the objects, which refer to it
  std::unique_ptr<PhysicsWorld> physics_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  SceneIndex index_{&objects_};
  uint64_t next_creation_order_ = 0;
  std::vector<Ref<Component>> pending_start_;
  std::vector<Ref<GameObject>> destroy_queue_;
  std::vector<Ref<Component>> component_destroy_queue_;
  std::vector<TimedDestroy> timed_destroys_;
  std::vector<RoutineEntry> routines_;
  std::vector<InvokeEntry> invokes_;
  bool building_ = true;
  bool tearing_down_ = false;
};

}  // namespace sw

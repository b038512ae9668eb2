/*
 * Carries a scene's objects from creation to freeing and makes the calls their components get on
 * the way, from Awake to OnDestroy. Instantiate copies a tree and wakes it at once, or marks it
 * for FinishBuilding while the scene is being built. The per-step passes run starts, updates,
 * routines and timers over what is in play. Destroy flags and queues, and EndOfFrame makes the
 * closing calls and then frees the memory. Callbacks may create, hide or destroy objects in the
 * middle of a pass, which is why loops here go by index, over a snapshot or through Ref.
 * HandOverKept moves kept trees and their pending work into the next scene.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"

namespace sw {

// The physics world is built on changes_, the same list NewObject hands to the objects that are
// not templates, so both work from one record of changes.
Scene::Scene(Engine* engine, std::string name)
    : engine_(engine), name_(std::move(name)), physics_(std::make_unique<PhysicsWorld>(changes_)) {}

// Runs in the destructor's body, while physics_, index_ and the lists that the teardown uses still
// exist.
Scene::~Scene() {
  DestroyAll();
}

// Makes the object, links it both ways with its parent and hands ownership to objects_ or
// templates_. The pointer returned is not owning. No component is woken here: that is left to the
// callers.
GameObject* Scene::NewObject(std::string object_name, GameObject* parent, bool is_template) {
  auto obj = std::make_unique<GameObject>(this, std::move(object_name), is_template);
  GameObject* raw = obj.get();
  raw->physics_world_ = physics_.get();
  if (!is_template) raw->changes_ = &changes_;
  if (parent) {
    raw->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&raw->transform_);
    // A child made under an object that has left play leaves with it.
    raw->destroying_ = parent->destroying_;
    // The parent's active state counts too, so a child made under a hidden object is hidden from
    // the start.
    raw->RefreshActiveInHierarchy();
  }
  (is_template ? templates_ : objects_).push_back(std::move(obj));
  // Comes after the parent link, destroying_ and the active state are set, because Reindex decides
  // by them whether the object enters the index.
  if (!is_template) Enlist(raw);
  return raw;
}

// Gives the object its place in the creation order. The counter is raised before it is read, which
// leaves 0 free to mean "not listed" in Reindex.
void Scene::Enlist(GameObject* object) {
  object->creation_order_ = ++next_creation_order_;
  Reindex(object);
}

// Brings the index in line with the object's state. Call it after a change to destroying_,
// active_in_hierarchy_ or creation_order_; calling it again without a change does nothing.
void Scene::Reindex(GameObject* object) {
  // Order 0: not (yet) among the scene's objects, as a template never is.
  const bool in_play =
      object->creation_order_ != 0 && !object->destroying_ && object->active_in_hierarchy_;
  // indexed_ remembers which side the object is on, so Enter and Leave alternate and neither runs
  // twice in a row for one object.
  if (in_play == object->indexed_) return;
  object->indexed_ = in_play;
  if (in_play)
    index_.Enter(object);
  else
    index_.Leave(object);
}

// A child of a template becomes a template as well, so it stays out of objects_, the index and the
// update passes.
GameObject* Scene::CreateObject(std::string object_name, GameObject* parent) {
  GameObject* obj = NewObject(std::move(object_name), parent, parent && parent->isTemplate());
  return obj;
}

GameObject* Scene::CreateTemplate(std::string template_name) {
  return NewObject(std::move(template_name), nullptr, true);
}

// Children of templates sit in templates_ too, so the parent test keeps a part of one from being
// taken for a whole template. With two of the same name, the one made first is returned.
GameObject* Scene::FindTemplate(const std::string& template_name) const {
  for (auto& t : templates_)
    if (!t->parent() && t->name == template_name) return t.get();
  return nullptr;
}

// Copies one object, then its children, parent first, and records each copy in made and each pair
// in remap. The copies are ordinary scene objects even when the original is a template. Nothing is
// woken here, as references are not settled until Copy has called Finish.
GameObject* Scene::CloneTree(GameObject* original, GameObject* parent, CloneRemap& remap,
                             std::unordered_set<const GameObject*>& made) {
  GameObject* copy = NewObject(original->name, parent, false);
  made.insert(copy);
  remap.Map(original, copy);
  copy->SetTag(original->tag_);
  copy->layer_ = original->layer_;
  copy->active_self_ = original->active_self_;
  copy->RefreshActiveInHierarchy();
  copy->transform_.local_position_ = original->transform_.local_position_;
  copy->transform_.local_rotation_ = original->transform_.local_rotation_;
  copy->transform_.local_scale_ = original->transform_.local_scale_;
  for (auto& c : original->components_) {
    if (c->destroyed_) continue;
    auto clone = c->Clone();
    remap.Map(c.get(), clone.get());
    clone->game_object_ = copy;
    // The clone begins its own life whatever the original has been through, so AwakeAndEnable and
    // RunPendingStarts make its first calls anew. enabled_ is left as Clone set it.
    clone->awoken_ = clone->started_ = clone->enable_called_ = clone->destroyed_ = false;
    clone->lookup_order_ = ++copy->next_component_order_;
    Component* raw = clone.get();
    copy->components_.push_back(std::move(clone));
    // NewObject may have put the copy into the index while it had no components yet, so those
    // added since are entered one by one. A copy that is hidden has indexed_ false, and its
    // components wait for Enter.
    if (copy->indexed_) index_.AddComponent(raw);
  }
  // Children are copied from a snapshot: the copy's own children join the list meanwhile. A copy
  // put inside the tree it copies is not copied again (it would copy itself without end).
  std::vector<Transform*> kids = original->transform_.children_;
  for (Transform* child : kids)
    if (!made.contains(child->game_object_)) CloneTree(child->game_object_, copy, remap, made);
  return copy;
}

// Finish comes after the whole tree is copied, when remap holds the pairs for the last child as
// well as for the root. Callers wake the copy after this returns.
GameObject* Scene::Copy(GameObject* original, GameObject* parent) {
  CloneRemap remap;
  remap.Begin();
  std::unordered_set<const GameObject*> made;
  GameObject* copy = CloneTree(original, parent, remap, made);
  remap.Finish();
  return copy;
}

// The pose is set before Activate, so an Awake or OnEnable already sees the copy where it was
// asked for. A copy that is hidden, or made while the scene is being built, gets no calls yet and
// is marked with awake_pending_ instead.
GameObject* Scene::Instantiate(GameObject* original, Vec3 position, float rotation,
                               GameObject* parent) {
  if (!original) {
    Log::Error("Instantiate called with no original");
    return nullptr;
  }
  GameObject* copy = Copy(original, parent);
  copy->transform_.SetPosition(position);
  copy->transform_.SetRotation(rotation);
  copy->transform_.SnapRenderPose();  // a new copy appears where it is put
  if (!building_ && copy->activeInHierarchy())
    Activate(copy);
  else
    copy->awake_pending_ = true;
  return copy;
}

// Without a position the copy keeps the original's local position, rotation and scale, now taken
// relative to the new parent.
GameObject* Scene::Instantiate(GameObject* original, GameObject* parent) {
  if (!original) {
    Log::Error("Instantiate called with no original");
    return nullptr;
  }
  GameObject* copy = Copy(original, parent);
  if (!building_ && copy->activeInHierarchy())
    Activate(copy);
  else
    copy->awake_pending_ = true;
  return copy;
}

// Brings a component as far as its state allows: Awake once in its life, then OnEnable if it and
// its object are active. Both flags are set before the call they stand for, so a callback that
// leads back here does not repeat it. Start is left to RunPendingStarts.
void Scene::AwakeAndEnable(Component* c) {
  if (c->destroyed_ || c->game_object_->destroying_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    pending_start_.push_back(Ref<Component>(c));
  }
  // Tested after Awake, which may have disabled the component or hidden its object. enable_called_
  // pairs this OnEnable with one OnDisable in DisableComponent.
  if (c->enabled_ && !c->enable_called_ && c->game_object_->activeInHierarchy()) {
    c->enable_called_ = true;
    c->OnEnable();
  }
}

// Lists a parent before its children, hidden ones included. The result is a snapshot, so callers
// can make calls that change the tree while they walk it.
void Scene::CollectTree(GameObject* root, std::vector<GameObject*>& out) {
  out.push_back(root);
  for (Transform* child : root->transform_.children_) CollectTree(child->game_object_, out);
}

void Scene::Activate(GameObject* object) {
  std::vector<GameObject*> tree;
  CollectTree(object, tree);
  // An Awake early in the tree may destroy or hide objects further down. The refs and the active
  // test below are checked afresh for each object when its turn comes.
  std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
  for (auto& ref : refs) {
    GameObject* g = ref.get();
    if (!g || !g->activeInHierarchy()) continue;
    g->awake_pending_ = false;
    // Index loop: an Awake may add components to its own object.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      Ref<GameObject> keep(g);
      AwakeAndEnable(c);
      if (!keep) break;
    }
  }
}

// A component that had no OnEnable gets no OnDisable. Clearing the flag first keeps a nested call
// from repeating OnDisable, and lets AwakeAndEnable call OnEnable again later.
void Scene::DisableComponent(Component* c) {
  if (c->enable_called_) {
    c->enable_called_ = false;
    c->OnDisable();
  }
}

// Walks hidden children as well; enable_called_ keeps those already disabled from hearing it
// twice. awoken_ stays set, so showing the object again brings OnEnable without a second Awake.
void Scene::Deactivate(GameObject* object) {
  std::vector<GameObject*> tree;
  CollectTree(object, tree);
  for (GameObject* g : tree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      DisableComponent(c);
      // A hidden object's routines stop, as they would if it were destroyed.
      StopRoutines(c);
    }
  }
}

// Wakes what was made during building. building_ is cleared first, so that an Instantiate called
// from one of these Awakes activates its copy at once.
void Scene::FinishBuilding() {
  building_ = false;
  // Snapshot: Awake may create more objects, which then wake on their own.
  std::vector<Ref<GameObject>> refs;
  for (auto& o : objects_)
    if (o->awake_pending_) refs.emplace_back(o.get());
  for (auto& ref : refs) {
    GameObject* g = ref.get();
    // The mark is tested again because an earlier Awake in this loop may have activated the object
    // already. A hidden object keeps its mark.
    if (!g || !g->awake_pending_ || !g->activeInHierarchy()) continue;
    g->awake_pending_ = false;
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Ref<GameObject> keep(g);
      AwakeAndEnable(g->components_[i].get());
      if (!keep) break;
    }
  }
}

// Takes the tree out of play at once but leaves its memory until EndOfFrame, so pointers held by
// the running pass stay valid. The children are flagged too, so destroying one of them afterwards
// returns early.
void Scene::Destroy(GameObject* object, float delay) {
  if (!object || object->isTemplate()) return;
  if (delay > 0) {
    // The object stays fully in play until RunTimers finds the time reached and calls Destroy
    // again. The ref goes empty if the object is freed before that.
    timed_destroys_.push_back({Ref<GameObject>(object), Time::stepTime() + delay});
    return;
  }
  if (object->destroying_) return;
  std::vector<GameObject*> tree;
  CollectTree(object, tree);
  for (GameObject* g : tree) {
    g->destroying_ = true;
    Reindex(g);
  }
  physics_->TakeOutOfPlay(tree);
  // The root is enough: DestroyNow collects the tree again, including children added since, which
  // took over destroying_ in NewObject.
  destroy_queue_.emplace_back(object);
}

// destroyed_ is not set until EndOfFrame, so two calls in one frame queue the component twice; the
// second entry is skipped there by its destroyed_ test.
void Scene::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  physics_->TakeOutOfPlay(component);
  component_destroy_queue_.emplace_back(component);
}

bool Scene::HasPhysics(GameObject* root) {
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  for (GameObject* g : tree)
    if (physics_->HasParts(g)) return true;
  return false;
}

// The mark goes on the root, whichever object of the tree was passed, because HandOverKept decides
// for whole trees by their root.
void Scene::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->parent()) root = root->parent();
  // Bodies belong to this scene's physics world; moving them would need a new world's bodies.
  if (!root->isTemplate() && HasPhysics(root)) {
    Log::Warning("DontDestroyOnLoad: " + root->name + " has physics and stays with its scene");
    return;
  }
  root->keep_on_load_ = true;
}

// Moves kept trees into next, along with their routines, owned delayed calls, timed destroys and
// waiting Starts. Calls without an owner stay behind.
void Scene::HandOverKept(Scene& next) {
  auto carried = [](const GameObject* g) {
    const GameObject* root = g;
    while (root->parent()) root = root->parent();
    return root->keep_on_load_ && !root->destroying_;
  };
  auto owned_by_carried = [&](const Ref<Component>& owner) {
    Component* c = owner.get();
    return c && carried(c->gameObject());
  };
  // Physics may have been added after the object was kept: such a tree stays behind.
  for (auto& o : objects_)
    if (!o->parent() && o->keep_on_load_ && !o->destroying_ && HasPhysics(o.get())) {
      Log::Warning("scene load: " + o->name + " has physics and is not kept");
      o->keep_on_load_ = false;
    }
  auto move_objects = [&](std::vector<std::unique_ptr<GameObject>>& from,
                          std::vector<std::unique_ptr<GameObject>>& to) {
    // The stable partition keeps the moved objects in their old relative order, and Enlist then
    // numbers them in that order in the next scene.
    auto stay = std::stable_partition(from.begin(), from.end(),
                                      [&](const auto& o) { return !carried(o.get()); });
    for (auto it = stay; it != from.end(); ++it) {
      GameObject* g = it->get();
      // Clearing indexed_ matters as much as leaving the index: with it still true, Reindex in the
      // next scene would see no change and return before entering the object there.
      if (g->indexed_) {
        index_.Leave(g);
        g->indexed_ = false;
      }
      g->scene_ = &next;
      g->physics_world_ = next.physics_.get();
      to.push_back(std::move(*it));
      if (!g->is_template_) {
        // Its moves are noted in the next scene's list now; one still waiting goes along.
        g->changes_ = &next.changes_;
        if (g->change_bits_) next.changes_.Add(g, g->handle());
        // It joins the next scene's creation order after what that scene has so far.
        next.Enlist(g);
      }
    }
    from.erase(stay, from.end());
  };
  // Routines and calls first, while their owners can still be told apart by scene.
  for (auto& e : routines_)
    if (e.routine && owned_by_carried(e.owner)) next.routines_.push_back(std::move(e));
  std::erase_if(routines_, [](const RoutineEntry& e) { return !e.routine; });
  for (auto& e : invokes_)
    if (e.fn && e.owned && owned_by_carried(e.owner)) {
      // The entry is copied and its fn emptied, which marks it as handed over for the erase below.
      // Erasing inside the loop would upset the iteration.
      next.invokes_.push_back(e);
      e.fn = nullptr;
    }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.fn; });
  for (auto& t : timed_destroys_)
    if (t.object && carried(t.object.get())) {
      next.timed_destroys_.push_back(t);
      t.object = nullptr;
    }
  std::erase_if(timed_destroys_, [](const TimedDestroy& t) { return !t.object; });
  for (auto& p : pending_start_)
    if (owned_by_carried(p)) next.pending_start_.push_back(p);
  move_objects(objects_, next.objects_);
  move_objects(templates_, next.templates_);
}

// A plain name matches an active object at any depth, the first in list order. A path is split at
// its first slash: "Arena/Wall/Left" looks up "Arena" here and passes "Wall/Left" to its
// transform. The object at the end of the path must be active as well.
GameObject* Scene::Find(const std::string& object_name) const {
  auto slash = object_name.find('/');
  if (slash != std::string::npos) {
    GameObject* root = Find(object_name.substr(0, slash));
    if (!root) return nullptr;
    Transform* t = root->transform().Find(object_name.substr(slash + 1));
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
  }
  for (auto& o : objects_)
    if (o->name == object_name && !o->destroying_ && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view t) const {
  return index_.FirstWithTag(t);
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view t) const {
  return index_.WithTag(t);
}

// The routine runs up to its first pause right here. It is listed only if it has more to do and
// its owner outlived that first part.
void Scene::StartRoutine(Component* owner, Routine routine) {
  if (!owner || !routine.valid()) return;
  auto r = std::make_unique<Routine>(std::move(routine));
  Ref<Component> ref(owner);
  r->Begin();
  if (r->done() || !ref) return;
  routines_.push_back({ref, std::move(r)});
}

// Empties the slots but leaves the entries for RunRoutines to erase, since this may be called from
// a routine while that loop is counting through the list.
void Scene::StopRoutines(Component* owner) {
  for (auto& e : routines_)
    if (e.owner.get() == owner) e.routine.reset();
}

void Scene::Invoke(Component* owner, std::function<void()> fn, float delay) {
  invokes_.push_back({Ref<Component>(owner), true, Time::stepTime() + delay, std::move(fn)});
}

// The false marks a call that has no owner by design. An empty ref alone could not tell it from a
// call whose owner has died, which must be dropped.
void Scene::Invoke(std::function<void()> fn, float delay) {
  invokes_.push_back({Ref<Component>(), false, Time::stepTime() + delay, std::move(fn)});
}

void Scene::CancelInvoke(Component* owner) {
  for (auto& e : invokes_)
    if (e.owned && e.owner.get() == owner) e.fn = nullptr;
}

// Gives awoken components their one Start. Those still disabled or hidden go into waiting, in
// order, and are tried again on the next pass.
void Scene::RunPendingStarts() {
  if (pending_start_.empty()) return;
  std::vector<Ref<Component>> waiting;
  // Index loop: a Start may create objects whose Starts then run in this same pass.
  for (size_t i = 0; i < pending_start_.size(); ++i) {
    Component* c = pending_start_[i].get();
    if (!c || c->started_ || c->destroyed_) continue;
    if (!c->isActiveAndEnabled()) {
      waiting.push_back(pending_start_[i]);  // Start when first enabled
      continue;
    }
    // Set before the call, so a component listed twice, or reached again from inside its own
    // Start, is not started again.
    c->started_ = true;
    c->Start();
  }
  pending_start_ = std::move(waiting);
}

namespace {

// A routine or delayed call ends with its owner, and once its owner's object has left play.
bool Gone(const Ref<Component>& owner) {
  Component* c = owner.get();
  return !c || (c->gameObject() && c->gameObject()->isDestroying());
}

// Visits objects in list order and each object's components in theirs. Both counts are taken
// beforehand, so what is added during the pass waits for the next one.
template <class F>
void ForEachRunning(const std::vector<std::unique_ptr<GameObject>>& objects, F&& f) {
  // Objects created during the pass are not started yet and are skipped by the started check.
  size_t n = objects.size();
  for (size_t i = 0; i < n && i < objects.size(); ++i) {
    GameObject* g = objects[i].get();
    if (g->isDestroying() || !g->activeInHierarchy()) continue;
    auto& comps = g->components();
    size_t m = comps.size();
    for (size_t j = 0; j < m && j < comps.size(); ++j) {
      Component* c = comps[j].get();
      if (c->started() && c->enabled() && !c->destroyed()) f(c);
      // A callback may destroy or hide its own object; the remaining components then get no call
      // in this pass.
      if (g->isDestroying() || !g->activeInHierarchy()) break;
    }
  }
}

}  // namespace

void Scene::FixedUpdateAll() {
  ForEachRunning(objects_, [](Component* c) { c->FixedUpdate(); });
}
void Scene::UpdateAll() {
  ForEachRunning(objects_, [](Component* c) { c->Update(); });
}
void Scene::LateUpdateAll() {
  ForEachRunning(objects_, [](Component* c) { c->LateUpdate(); });
}

// The count is fixed before the loop, so a routine started by another one has had its Begin and
// gets its first Tick in the next pass.
void Scene::RunRoutines() {
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // Entries may be appended meanwhile; index access stays valid, references do not.
    if (!routines_[i].routine) continue;
    if (Gone(routines_[i].owner)) {
      routines_[i].routine.reset();
      continue;
    }
    // Held outside the list during the tick, so the routine being run is not freed by something
    // that empties its slot meanwhile.
    std::unique_ptr<Routine> r = std::move(routines_[i].routine);
    bool finished = r->Tick();
    if (!finished && routines_[i].owner) routines_[i].routine = std::move(r);
  }
  std::erase_if(routines_, [](const RoutineEntry& e) { return !e.routine; });
}

// Carries out the delayed destroys first, then the delayed calls, so a call whose owner's object
// is destroyed in this step is dropped by Gone.
void Scene::RunTimers() {
  const double now = Time::stepTime();
  if (!timed_destroys_.empty()) {
    for (auto& t : timed_destroys_) {
      // The margin absorbs rounding. A destroy set at time 0 with a delay of 0.1f falls due at
      // about 0.1000000015, which is above a now of 0.1 but within 0.1 + 0.000001, so it happens
      // in that step and not one later.
      if (t.object && t.at <= now + 1e-6) {
        Destroy(t.object.get());
        t.object = nullptr;
      }
    }
    std::erase_if(timed_destroys_, [](const TimedDestroy& t) { return !t.object; });
  }
  if (!invokes_.empty()) {
    // Index loop: a call may add calls, which wait for a later step.
    size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
      if (!invokes_[i].fn || invokes_[i].at > now + 1e-6) continue;
      // Taken out before it runs: the call may add others and move the list's storage, and the
      // emptied entry cannot fire a second time.
      auto fn = std::move(invokes_[i].fn);
      invokes_[i].fn = nullptr;
      if (invokes_[i].owned && Gone(invokes_[i].owner)) continue;
      fn();
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.fn; });
  }
}

// Makes the closing calls for a tree and cuts it from its parent, but frees nothing; EndOfFrame
// and DestroyAll do that. OnDisable goes through the whole tree before the first OnDestroy. A
// component that was never awoken gets no OnDestroy.
void Scene::DestroyNow(GameObject* object) {
  std::vector<GameObject*> tree;
  CollectTree(object, tree);
  for (GameObject* g : tree) {
    g->destroying_ = true;
    Reindex(g);
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      DisableComponent(c);
    }
  }
  for (GameObject* g : tree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  }
  // Just the root's link is cut, since the parent may live on and must not keep a pointer to freed
  // memory. Links inside the tree go with it.
  if (object->transform_.parent_) {
    std::erase(object->transform_.parent_->children_, &object->transform_);
    object->transform_.parent_ = nullptr;
    object->RefreshActiveInHierarchy();
  }
}

void Scene::EndOfFrame() {
  // OnDisable, OnDestroy and the contact exits they cause may destroy more: repeat until quiet.
  std::vector<Component*> removed;
  bool any = false;
  for (;;) {
    physics_->EndContactsOfRemoved();
    if (component_destroy_queue_.empty() && destroy_queue_.empty()) break;
    // The batch is moved out so that callbacks queue into the emptied member, which the next round
    // picks up.
    auto components = std::move(component_destroy_queue_);
    component_destroy_queue_.clear();
    for (auto& ref : components) {
      Component* c = ref.get();
      if (!c || c->destroyed_) continue;
      DisableComponent(c);
      c->destroyed_ = true;
      // Leaves the index before OnDestroy runs, so lookups made from there no longer find it. A
      // component of an object out of play is not in the index.
      if (c->game_object_->indexed_) index_.RemoveComponent(c);
      if (c->awoken_) c->OnDestroy();
      removed.push_back(c);
    }
    auto objects = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (auto& ref : objects) {
      GameObject* g = ref.get();
      if (!g) continue;
      DestroyNow(g);
      any = true;
    }
  }

  // Freed only now, after the physics let go of them.
  for (Component* c : removed) {
    // Done before objects are freed below, so game_object_ is still valid for a component whose
    // object is destroyed in the same frame.
    auto& comps = c->game_object_->components_;
    std::erase_if(comps, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  if (!any) return;
  // Children are flagged too; free every flagged object in one pass.
  std::vector<std::unique_ptr<GameObject>> dead;
  auto keep =
      std::stable_partition(objects_.begin(), objects_.end(),
                            [](const std::unique_ptr<GameObject>& o) { return !o->destroying_; });
  // The list is cut to the survivors before the first object is freed, so code run by a destructor
  // meets no emptied entries in objects_.
  for (auto it = keep; it != objects_.end(); ++it) dead.push_back(std::move(*it));
  objects_.erase(keep, objects_.end());
  // Children are freed before their parents so no transform points at freed memory.
  for (auto it = dead.rbegin(); it != dead.rend(); ++it) it->reset();
}

// Ends the scene without waiting for a frame: roots are queued, their trees get OnDisable and
// OnDestroy, and the loop repeats for what those callbacks queue. Templates get no calls and are
// simply freed.
void Scene::DestroyAll() {
  tearing_down_ = true;
  physics_->ForgetContacts();  // the scene goes as a whole: nobody hears of its contacts ending
  for (auto& o : objects_)
    if (!o->parent()) {
      o->destroying_ = true;
      destroy_queue_.emplace_back(o.get());
    }
  while (!destroy_queue_.empty()) {
    auto queue = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (auto& ref : queue)
      if (GameObject* g = ref.get()) DestroyNow(g);
  }
  // Dropped while the objects still exist, since what a routine or call holds may refer to them as
  // it is released.
  routines_.clear();
  invokes_.clear();
  // Reset one by one from the back, because clear() promises no order. A child made after its
  // parent is thus freed before it.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
  objects_.clear();
  for (auto it = templates_.rbegin(); it != templates_.rend(); ++it) it->reset();
  templates_.clear();
}

}  // namespace sw

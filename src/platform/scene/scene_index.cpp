/*
 * Keeps sorted lists of objects by tag and of components by type, keyed so that iteration follows
 * creation order. Tag lists are filled as objects enter, while a type's list appears only when
 * ListOf is first asked for it, by one scan of the scene's objects. After that, Enter, Leave,
 * AddComponent and RemoveComponent keep it current, with ListsFor caching which lists each
 * concrete class joins. Erasing blanks an entry instead of shifting the rest, and Insert can
 * refill that hole.
 */
#include "platform/scene/scene_index.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

template <class P>
void OrderedList<P>::Insert(Key key, P* item) {
  if (entries_.empty() || entries_.back().key < key) {
    entries_.push_back({key, item});
    return;
  }
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const Entry& e, const Key& k) { return e.key < k; });
  if (it != entries_.end() && it->key == key) {
    // Inserting a key that is still live must leave the count alone, or size() would be wrong.
    if (!it->item) --holes_;  // back in its old place
    it->item = item;
    return;
  }
  entries_.insert(it, {key, item});
}

template <class P>
void OrderedList<P>::Erase(Key key) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const Entry& e, const Key& k) { return e.key < k; });
  // An absent key or an existing hole is ignored, so Leave can pass components that were already
  // removed.
  if (it == entries_.end() || it->key != key || !it->item) return;
  it->item = nullptr;
  ++holes_;
  // Trailing holes go at once, so the last entry is a live item.
  while (!entries_.empty() && !entries_.back().item) {
    entries_.pop_back();
    --holes_;
  }
  // Sweeping only when holes outnumber the items keeps each removal cheap on average.
  if (holes_ * 2 > entries_.size()) {
    // With five entries, erasing the second and third leaves two holes (4 > 5 fails); erasing the
    // first makes three (6 > 5), and the list shrinks to two.
    std::erase_if(entries_, [](const Entry& e) { return !e.item; });
    holes_ = 0;
  }
}

template class OrderedList<GameObject>;
template class OrderedList<Component>;

OrderedList<Component>::Key SceneIndex::KeyOf(const Component* component) {
  // Both numbers must stay fixed while the component is listed, because Erase finds the entry by
  // them.
  return {component->gameObject()->creation_order_, component->lookup_order_};
}

void SceneIndex::Enter(GameObject* object) {
  by_tag_[object->tag()].Insert({object->creation_order_, 0}, object);
  if (types_.empty()) return;
  for (auto& c : object->components())
    if (!c->destroyed()) AddComponent(c.get());
}

void SceneIndex::Leave(GameObject* object) {
  if (auto it = by_tag_.find(object->tag()); it != by_tag_.end())
    it->second.Erase({object->creation_order_, 0});
  if (types_.empty()) return;
  for (auto& c : object->components()) RemoveComponent(c.get());
}

void SceneIndex::AddComponent(Component* component) {
  if (types_.empty()) return;
  for (size_t slot : ListsFor(component)) types_[slot]->items.Insert(KeyOf(component), component);
}

void SceneIndex::RemoveComponent(Component* component) {
  if (types_.empty()) return;
  for (size_t slot : ListsFor(component)) types_[slot]->items.Erase(KeyOf(component));
}

void SceneIndex::Retag(GameObject* object, std::string_view old_tag) {
  // The object already carries its new tag here, so the old list is reachable only through
  // old_tag.
  if (auto it = by_tag_.find(old_tag); it != by_tag_.end())
    it->second.Erase({object->creation_order_, 0});
  by_tag_[object->tag()].Insert({object->creation_order_, 0}, object);
}

GameObject* SceneIndex::FirstWithTag(std::string_view tag) const {
  auto it = by_tag_.find(tag);
  return it == by_tag_.end() ? nullptr : it->second.First();
}

std::vector<GameObject*> SceneIndex::WithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = by_tag_.find(tag);
  if (it == by_tag_.end()) return out;
  out.reserve(it->second.size());
  it->second.ForEach([&](GameObject* g) { out.push_back(g); });
  return out;
}

const OrderedList<Component>& SceneIndex::ListOf(std::type_index type, Matcher matches) const {
  if (auto it = type_slot_.find(type); it != type_slot_.end()) return types_[it->second]->items;
  // First lookup of this type: one scan fills its list; from now on it is kept.
  auto list = std::make_unique<TypeList>(TypeList{matches, {}});
  for (auto& o : *objects_) {
    // Objects out of play are skipped; Enter adds their components later.
    if (!o->indexed_) continue;
    for (auto& c : o->components())
      if (!c->destroyed() && matches(c.get())) list->items.Insert(KeyOf(c.get()), c.get());
  }
  type_slot_.emplace(type, types_.size());
  // Each list is held by pointer, so references returned earlier survive this vector's growth.
  types_.push_back(std::move(list));
  // Which lists each exact type joins is worked out again with the new list among them.
  lists_of_exact_type_.clear();
  return types_.back()->items;
}

const std::vector<size_t>& SceneIndex::ListsFor(const Component* component) const {
  // Dereferencing gives the object's dynamic class, not Component.
  const std::type_index exact(typeid(*component));
  auto it = lists_of_exact_type_.find(exact);
  if (it != lists_of_exact_type_.end()) return it->second;
  std::vector<size_t> slots;
  for (size_t i = 0; i < types_.size(); ++i)
    if (types_[i]->matches(component)) slots.push_back(i);
  return lists_of_exact_type_.emplace(exact, std::move(slots)).first->second;
}

}  // namespace sw

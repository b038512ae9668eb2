#pragma once
// SceneIndex: a scene's objects in play by tag and their components by type, kept up to date as
// objects come into and leave play, so a lookup reads a short list instead of every object.
// Lists keep the scene's creation order (an object's components in the order it holds them):
// callers that take the first match, or break ties by order, see what a scan would have found.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace sw {

class Component;
class GameObject;

/// Items sorted by a key that only grows for new items (creation order), so adding at the end
/// is the common case. A removal leaves a hole that is swept once holes outnumber the items.
template <class P>
class OrderedList {
 public:
  struct Key {
    uint64_t object = 0;
    uint64_t component = 0;
    auto operator<=>(const Key&) const = default;
  };

  void Insert(Key key, P* item);
  void Erase(Key key);
  /// The first item, or null.
  P* First() const {
    for (const Entry& e : entries_)
      if (e.item) return e.item;
    return nullptr;
  }
  /// fn(item) in order; fn must not change the list.
  template <class F>
  void ForEach(F&& fn) const {
    for (const Entry& e : entries_)
      if (e.item) fn(e.item);
  }
  size_t size() const { return entries_.size() - holes_; }

 private:
  struct Entry {
    Key key;
    P* item = nullptr;
  };
  std::vector<Entry> entries_;
  size_t holes_ = 0;
};

class SceneIndex {
 public:
  /// `objects` is the scene's list in creation order, read to fill a type's list when that type
  /// is first looked up.
  explicit SceneIndex(const std::vector<std::unique_ptr<GameObject>>* objects)
      : objects_(objects) {}
  SceneIndex(const SceneIndex&) = delete;
  SceneIndex& operator=(const SceneIndex&) = delete;

  /// The object came into play: it and its live components join their lists.
  void Enter(GameObject* object);
  /// The object left play: it and its components leave their lists.
  void Leave(GameObject* object);
  /// A component was added to an object in play.
  void AddComponent(Component* component);
  /// A component of an object in play was destroyed.
  void RemoveComponent(Component* component);
  /// An object in play changed its tag from old_tag.
  void Retag(GameObject* object, std::string_view old_tag);

  /// The first object in play with this tag, or null.
  GameObject* FirstWithTag(std::string_view tag) const;
  /// Every object in play with this tag, in creation order.
  std::vector<GameObject*> WithTag(std::string_view tag) const;

  /// The components of type T (or derived from it) on objects in play, in creation order.
  template <class T>
  const OrderedList<Component>& OfType() const {
    // Listed as Component: the list hands them out with a static_cast, so T must be a plain
    // (non-virtual) descendant of Component.
    static_assert(std::is_base_of_v<Component, T>);
    return ListOf(std::type_index(typeid(T)),
                  [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
  }

 private:
  using Matcher = bool (*)(const Component*);
  struct TypeList {
    Matcher matches;
    OrderedList<Component> items;
  };
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  const OrderedList<Component>& ListOf(std::type_index type, Matcher matches) const;
  /// The type lists a component of this exact type belongs to (worked out once per type).
  const std::vector<size_t>& ListsFor(const Component* component) const;
  static OrderedList<Component>::Key KeyOf(const Component* component);

  const std::vector<std::unique_ptr<GameObject>>* objects_;
  std::unordered_map<std::string, OrderedList<GameObject>, StringHash, std::equal_to<>> by_tag_;
  // Type lists exist for the types looked up so far; lookups are const, so they grow mutably.
  mutable std::vector<std::unique_ptr<TypeList>> types_;
  mutable std::unordered_map<std::type_index, size_t> type_slot_;
  mutable std::unordered_map<std::type_index, std::vector<size_t>> lists_of_exact_type_;
};

}  // namespace sw

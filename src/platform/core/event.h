#pragma once
// Event<Args...>: listeners (an object and one of its operations, or a plain function) called
// in order of subscription. Adding a listener twice calls it twice; removing one that is absent
// changes nothing; a listener whose object was destroyed is skipped.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"

namespace sw {

template <class... Args>
class Event {
 public:
  /// Subscribes obj->fn. When C derives from Object the listener dies with the object.
  template <class C>
  void Add(C* obj, void (C::*fn)(Args...)) {
    Listener l;
    l.target = obj;
    l.key = KeyOf(fn);
    if constexpr (std::is_base_of_v<Object, C>) {
      l.owner = static_cast<const Object*>(obj)->handle();
      l.tracked = true;
    }
    l.call = [obj, fn](Args... args) { (obj->*fn)(args...); };
    Mutable().push_back(std::move(l));
  }
  /// Removes the last subscription of obj->fn, if any.
  template <class C>
  void Remove(C* obj, void (C::*fn)(Args...)) {
    RemoveMatching(obj, KeyOf(fn));
  }
  /// Subscribes a plain function (static operation).
  void Add(void (*fn)(Args...)) {
    Listener l;
    l.key = KeyOf(fn);
    l.call = fn;
    Mutable().push_back(std::move(l));
  }
  void Remove(void (*fn)(Args...)) { RemoveMatching(nullptr, KeyOf(fn)); }
  /// Subscribes any callable (scene wiring); it dies with `owner` when one is given.
  /// Returns an id for RemoveCallback.
  int AddCallback(std::function<void(Args...)> fn, const Object* owner = nullptr) {
    Listener l;
    const int id = ++next_callback_id_;
    l.callback_id = id;
    if (owner) {
      l.owner = owner->handle();
      l.tracked = true;
    }
    l.call = std::move(fn);
    Mutable().push_back(std::move(l));
    return id;
  }
  void RemoveCallback(int id) {
    if (!listeners_ || id <= 0) return;
    auto& list = Mutable();
    std::erase_if(list, [id](const Listener& l) { return l.callback_id == id; });
  }

  /// Calls every listener subscribed when the call began, in order.
  void Invoke(Args... args) {
    if (!listeners_ || listeners_->empty()) return;
    // Holding the list keeps it as it was: a change made by a listener copies it first.
    std::shared_ptr<const std::vector<Listener>> snapshot = listeners_;
    for (const Listener& l : *snapshot) {
      if (l.tracked && !HandleTable::IsLive(l.owner)) continue;
      l.call(args...);
    }
  }
  void operator()(Args... args) { Invoke(args...); }

  void Clear() { listeners_.reset(); }
  /// Listeners whose objects still exist.
  size_t Count() const {
    size_t n = 0;
    if (listeners_)
      for (auto& l : *listeners_) n += !l.tracked || HandleTable::IsLive(l.owner);
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Listener {
    const void* target = nullptr;
    Key key{};
    HandleTable::Handle owner{};
    bool tracked = false;
    int callback_id = 0;
    std::function<void(Args...)> call;
  };

  template <class F>
  static Key KeyOf(F fn) {
    static_assert(sizeof(F) <= sizeof(Key), "operation pointer too large");
    Key k{};
    std::memcpy(k.data(), &fn, sizeof(F));
    return k;
  }

  void RemoveMatching(const void* target, const Key& key) {
    if (!listeners_) return;
    for (auto it = listeners_->rbegin(); it != listeners_->rend(); ++it) {
      if (it->target == target && it->key == key) {
        size_t index = static_cast<size_t>(std::distance(it, listeners_->rend())) - 1;
        auto& list = Mutable();
        list.erase(list.begin() + static_cast<long>(index));
        return;
      }
    }
  }

  // Copy on write: the list is copied only when it changes while an Invoke holds it, so firing
  // an event allocates nothing.
  std::vector<Listener>& Mutable() {
    if (!listeners_)
      listeners_ = std::make_shared<std::vector<Listener>>();
    else if (listeners_.use_count() > 1)
      listeners_ = std::make_shared<std::vector<Listener>>(*listeners_);
    return *listeners_;
  }

  std::shared_ptr<std::vector<Listener>> listeners_;
  int next_callback_id_ = 0;
};

/// Subscribes `fn` to `event` and gives back the call that takes it off again: for a listener
/// that keeps what it must undo when it goes.
template <class... Args, class F>
std::function<void()> Listen(Event<Args...>& event, F&& fn) {
  const int id = event.AddCallback(std::forward<F>(fn));
  return [&event, id] { event.RemoveCallback(id); };
}

}  // namespace sw

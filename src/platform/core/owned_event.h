#pragma once
// OwnedEvent<Owner, Args...>: an Event that everyone may listen to but only its owner class
// fires or clears. The class-wide notifications of a component (the input manager's) are raised
// by that component alone; a listener that could fire them could fake a press.
#include "platform/core/event.h"

namespace sw {

namespace test {
/// Tests fire and clear owned events as their owner would; defined by the tests only.
struct EventAccess;
}  // namespace test

template <class Owner, class... Args>
class OwnedEvent {
 public:
  /// Subscribes obj->fn; when C derives from Object the listener dies with the object.
  template <class C>
  void Add(C* obj, void (C::*fn)(Args...)) {
    event_.Add(obj, fn);
  }
  /// Removes the last subscription of obj->fn, if any.
  template <class C>
  void Remove(C* obj, void (C::*fn)(Args...)) {
    event_.Remove(obj, fn);
  }
  /// Subscribes a plain function (static operation).
  void Add(void (*fn)(Args...)) { event_.Add(fn); }
  void Remove(void (*fn)(Args...)) { event_.Remove(fn); }
  /// Listeners whose objects still exist.
  size_t Count() const { return event_.Count(); }
  bool Empty() const { return event_.Empty(); }

 private:
  friend Owner;
  friend struct test::EventAccess;
  void Invoke(Args... args) { event_.Invoke(args...); }
  void Clear() { event_.Clear(); }

  Event<Args...> event_;
};

}  // namespace sw

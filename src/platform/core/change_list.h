#pragma once
// ChangeList: the objects of a scene whose placement or layer changed since the physics last
// looked. A transform marks its object here; the physics pulls the list before each step and
// each query, so the core never calls into the physics.
#include <cstdint>
#include <vector>

#include "platform/core/object.h"

namespace sw {

class GameObject;

class ChangeList {
 public:
  /// What changed about an object (bits).
  enum : uint8_t {
    kMoved = 1,     // position or rotation, of the object or so of everything below it
    kReshaped = 2,  // scale or parent: shapes below must be rebuilt
    kLayer = 4,     // the object's own layer
  };

  void Add(GameObject* object, HandleTable::Handle handle) { entries_.push_back({object, handle}); }
  bool empty() const { return entries_.empty(); }
  /// Hands every listed object that still exists to fn, until none is left (fn may list more).
  template <class F>
  void Drain(F&& fn) {
    while (!entries_.empty()) {
      std::vector<Entry> batch;
      batch.swap(entries_);
      for (const Entry& e : batch)
        if (HandleTable::IsLive(e.handle)) fn(e.object);
    }
  }

 private:
  struct Entry {
    GameObject* object;
    HandleTable::Handle handle;
  };
  std::vector<Entry> entries_;
};

}  // namespace sw

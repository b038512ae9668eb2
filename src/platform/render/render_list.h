#pragma once
// RenderList: the live, enabled components of one drawable kind, so the renderer walks a short
// list each frame instead of every object of the scene. Components join in OnEnable and leave in
// OnDisable or at destruction; a copy (Instantiate) starts outside the list.
#include <cstdint>
#include <vector>

namespace sw {

template <class T>
class RenderList {
 public:
  /// The member a drawable component holds; copying it never copies the membership.
  class Slot {
   public:
    Slot() = default;
    Slot(const Slot&) {}
    Slot& operator=(const Slot&) { return *this; }
    ~Slot() = default;
    bool listed() const { return index_ >= 0; }
    /// Order of joining, so equal sorting orders keep a stable order.
    uint64_t sequence() const { return sequence_; }

   private:
    friend class RenderList;
    int index_ = -1;
    uint64_t sequence_ = 0;
  };

  static void Join(T* item, Slot& slot) {
    if (slot.index_ >= 0) return;
    slot.index_ = static_cast<int>(items().size());
    slot.sequence_ = ++counter();
    items().push_back(item);
  }
  static void Leave(T* item, Slot& slot) {
    if (slot.index_ < 0) return;
    auto& v = items();
    size_t i = static_cast<size_t>(slot.index_);
    if (i < v.size() && v[i] == item) {
      v[i] = v.back();
      SlotOf(v[i]).index_ = static_cast<int>(i);
      v.pop_back();
    }
    slot.index_ = -1;
  }
  static std::vector<T*>& items() {
    static std::vector<T*> list;
    return list;
  }

 private:
  static Slot& SlotOf(T* item) { return item->render_slot_; }
  static uint64_t& counter() {
    static uint64_t n = 0;
    return n;
  }
};

}  // namespace sw

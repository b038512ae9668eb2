#pragma once
// Objects that can be destroyed, and the weak handles (Ref) that read as empty once they are.
#include <cstdint>
#include <vector>

namespace sw {

/// Slot table behind every Ref: an index and a generation per live object, bumped on destruction
/// so an old handle stops matching. Single-threaded like the rest of the engine.
class HandleTable {
 public:
  struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
  };
  static Handle Acquire();
  static void Release(Handle h);
  static bool IsLive(Handle h) {
    return h.generation != 0 && h.index < generations_.size() &&
           generations_[h.index] == h.generation;
  }

 private:
  static inline std::vector<uint32_t> generations_;
  static inline std::vector<uint32_t> free_;
};

/// Base of game objects and components: owns a handle slot for as long as it exists.
class Object {
 public:
  Object() : handle_(HandleTable::Acquire()) {}
  // A copy is a new object with a slot of its own.
  Object(const Object&) : handle_(HandleTable::Acquire()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { HandleTable::Release(handle_); }

  HandleTable::Handle handle() const { return handle_; }

 private:
  HandleTable::Handle handle_;
};

/// A weak reference to an Object-derived T: empty once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) handle_ = static_cast<const Object*>(p)->handle();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return HandleTable::IsLive(handle_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  HandleTable::Handle handle_{};
};

inline HandleTable::Handle HandleTable::Acquire() {
  Handle h;
  if (!free_.empty()) {
    h.index = free_.back();
    free_.pop_back();
  } else {
    h.index = static_cast<uint32_t>(generations_.size());
    generations_.push_back(0);
  }
  uint32_t& gen = generations_[h.index];
  gen = gen + 1 == 0 ? 1 : gen + 1;
  h.generation = gen;
  return h;
}

inline void HandleTable::Release(Handle h) {
  if (!IsLive(h)) return;
  uint32_t& gen = generations_[h.index];
  gen = gen + 1 == 0 ? 1 : gen + 1;
  free_.push_back(h.index);
}

}  // namespace sw

#pragma once
// Objects that can be destroyed, and the weak handles (Ref) that read as empty once they are.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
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

/// While Scene::Instantiate copies a tree of objects, every Ref copied into the new components
/// is noted here, then pointed at the copy of its target when that target was in the tree (so a
/// template's references to its own children lead to the copy's children, not the template's).
class CloneRemap {
 public:
  using Patch = void (*)(void* ref, const CloneRemap& remap);
  static CloneRemap* active() { return active_; }
  void Begin() { active_ = this; }
  /// Stops noting and re-points every noted Ref.
  void Finish() {
    active_ = nullptr;
    for (auto& [ref, patch] : refs_) patch(ref, *this);
    refs_.clear();
  }
  void Map(const Object* original, Object* copy) { copies_[original] = copy; }
  Object* CopyOf(const Object* original) const {
    auto it = copies_.find(original);
    return it == copies_.end() ? nullptr : it->second;
  }
  void Note(void* ref, Patch patch) { refs_.emplace_back(ref, patch); }
  void Forget(void* ref) {
    for (size_t i = refs_.size(); i-- > 0;)
      if (refs_[i].first == ref) {
        refs_[i] = refs_.back();
        refs_.pop_back();
      }
  }

 private:
  static inline CloneRemap* active_ = nullptr;
  std::unordered_map<const Object*, Object*> copies_;
  std::vector<std::pair<void*, Patch>> refs_;
};

/// A weak reference to an Object-derived T: empty once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (!p) return;
    const Object* o = static_cast<const Object*>(p);
    handle_ = o->handle();
    // Kept so a copy can be re-pointed without T being a complete type there.
    object_offset_ = reinterpret_cast<const char*>(p) - reinterpret_cast<const char*>(o);
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
  Ref(const Ref& o) : ptr_(o.ptr_), handle_(o.handle_), object_offset_(o.object_offset_) {
    Noted();
  }
  Ref(Ref&& o) noexcept : ptr_(o.ptr_), handle_(o.handle_), object_offset_(o.object_offset_) {
    Noted();
  }
  Ref& operator=(const Ref& o) {
    ptr_ = o.ptr_;
    handle_ = o.handle_;
    object_offset_ = o.object_offset_;
    Noted();
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept { return *this = static_cast<const Ref&>(o); }
  ~Ref() {
    if (CloneRemap* r = CloneRemap::active()) r->Forget(this);
  }

  T* get() const { return HandleTable::IsLive(handle_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  void Noted() {
    if (CloneRemap* r = CloneRemap::active()) r->Note(this, &Repoint);
  }
  static void Repoint(void* self, const CloneRemap& remap) {
    auto* ref = static_cast<Ref*>(self);
    if (!ref->ptr_) return;
    auto* original = reinterpret_cast<const Object*>(reinterpret_cast<const char*>(ref->ptr_) -
                                                     ref->object_offset_);
    Object* copy = remap.CopyOf(original);
    if (!copy) return;
    ref->ptr_ = reinterpret_cast<T*>(reinterpret_cast<char*>(copy) + ref->object_offset_);
    ref->handle_ = copy->handle();
  }

  T* ptr_ = nullptr;
  HandleTable::Handle handle_{};
  std::ptrdiff_t object_offset_ = 0;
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

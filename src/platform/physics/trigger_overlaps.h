#pragma once
// TriggerOverlaps: the path of trigger colliders. Their shapes are kept here, not in the Box2D
// world, so thousands of them cost no Box2D contacts. After each step the solid fixtures that a
// trigger may meet are laid into a grid (rebuilt each step, in time proportional to their
// number) and each trigger looks in the cells its box covers; triggers meet each other through
// trees of their own, one per collision category, so a shot looks only among the triggers its
// layer can meet (a crowd of the mage's shots never walks its own kind). The overlaps found are
// compared with the last step's, which gives the enter, stay and exit calls in the order of the
// colliders' creation. The triggers' tree is brought up to date only when something asks it (a
// query, or layers that let triggers meet triggers), so moving shots cost no tree work otherwise.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/body_state.h"
#include "platform/physics/shape_store.h"

namespace sw {

class Collider2D;

/// One trigger collider's shape and place.
struct TriggerSensor {
  Collider2D* collider = nullptr;
  uint32_t serial = 0;
  const BodyState* body = nullptr;  // the body it rides on, or null
  const void* owner = nullptr;  // its Rigidbody2D, or its object when it has none
  ShapeStore shape;             // in the frame of the body, or of the object when it has none
  b2Transform xf;
  b2AABB aabb;
  b2Filter filter;
  int32_t proxy = b2_nullNode;
  int tree = 0;              // the category tree its proxy lives in
  b2Vec2 tree_center{0, 0};  // where its tree box was last put
  bool moved = true;         // its tree box is out of date
  size_t index = 0;          // in the list of sensors
  /// Rides on a body that is switched off.
  bool off() const { return body && !body->on(); }
};

class TriggerOverlaps {
 public:
  /// Two colliders that overlap, at least one a trigger; a is the trigger with the lower
  /// creation serial.
  struct Pair {
    uint64_t key = 0;  // (serial of a, serial of b)
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool a_told = false;  // the enter was delivered to that side
    bool b_told = false;
  };
  enum class Kind : uint8_t { Exit, Enter, Stay };
  /// Enter and stay name a pair of the current list by index; an exit carries its pair.
  struct Event {
    Kind kind;
    uint32_t index;
    Pair pair;
  };

  TriggerOverlaps() = default;
  TriggerOverlaps(const TriggerOverlaps&) = delete;
  TriggerOverlaps& operator=(const TriggerOverlaps&) = delete;

  TriggerSensor* Add(Collider2D* collider, uint32_t serial);
  void Remove(TriggerSensor* sensor);
  /// Puts the sensor at xf (its shape already set) and moves its box in the tree.
  void Place(TriggerSensor* sensor, const b2Transform& xf);
  void SetFilter(TriggerSensor* sensor, const b2Filter& filter);
  /// Sensors on bodies take their bodies' transforms (after a Box2D step or a teleport); only
  /// those whose body moved change.
  void FollowBodies();
  void Follow(TriggerSensor* sensor);

  /// This step's overlaps against the last step's: exits, then enters, then stays are appended,
  /// each in pair order.
  void Step(b2World& world, std::vector<Event>& events);
  /// Ends every pair with a collider for which gone(collider) holds; their exits are appended.
  template <class F>
  void EndPairsWhere(F&& gone, std::vector<Event>& events);
  /// Drops every pair of the collider without telling anyone (it is being freed).
  void Forget(const Collider2D* collider);
  /// Drops every pair without telling anyone (the whole scene goes).
  void Clear();

  Pair& pair(uint32_t index) { return pairs_[index]; }
  /// The events of the last Step, for the world to deliver.
  std::vector<Event> stepEvents;
  size_t pairCount() const { return pairs_.size(); }
  const std::vector<std::unique_ptr<TriggerSensor>>& sensors() const { return sensors_; }

  /// fn(sensor) for each sensor whose tree box meets the box, while fn returns true.
  template <class F>
  void Query(const b2AABB& box, F&& fn);
  /// Query among the sensors of the given category bits only.
  template <class F>
  void QueryTrees(const b2AABB& box, uint16_t categories, F&& fn);
  /// fn(input, sensor) for each sensor whose tree box the ray meets; it returns the fraction to
  /// clip the ray to, input.maxFraction to go on, or 0 to stop.
  template <class F>
  void RayCast(const b2RayCastInput& input, F&& fn);

 private:
  struct Found {
    uint64_t key;
    Collider2D* a;
    Collider2D* b;
  };
  /// A solid fixture laid into the grid, with what the test of a sensor against it reads, so
  /// the crowd's tests stay in this list.
  struct Solid {
    b2AABB box;
    const void* owner;
    uint32_t seen;  // the last sensor that looked at it (several cells may hold it)
    uint32_t serial;
    uint16_t category, mask;
    bool circle;
    float radius;  // a circle's, with its centre in world space
    b2Vec2 center;
    const b2Shape* shape;
    const b2Transform* xf;
    Collider2D* collider;
  };
  void FindOverlaps(b2World& world);
  void GridSolids(b2World& world);
  void SolidsMeeting(TriggerSensor* s, uint32_t ticket);
  /// The cell of a coordinate, clamped to the grid.
  int CellOf(float v, float origin, int count) const;
  /// The cells a box covers.
  void Span(const b2AABB& box, int& x0, int& y0, int& x1, int& y1) const;
  void Compare(std::vector<Event>& events);
  void RefreshTree();
  /// The tree of a category: its lowest bit (a filter of no bits joins the first tree).
  static int TreeOf(const b2Filter& filter);
  void Count(const Pair& p, int delta);

  static constexpr int kTrees = 16;  // the bits of a Box2D category
  b2DynamicTree trees_[kTrees];
  int tree_count_[kTrees] = {};
  std::vector<std::unique_ptr<TriggerSensor>> sensors_;
  std::vector<Pair> pairs_;  // sorted by key
  std::vector<uint32_t> pair_counts_;  // pairs each collider is in, by its shape's index
  std::vector<Pair> next_;
  std::vector<Found> found_;
  std::vector<Solid> solids_;
  std::vector<uint32_t> cell_start_;  // per cell, where its solids begin in cell_solids_
  std::vector<uint32_t> cell_solids_;
  std::vector<uint32_t> cell_fill_;
  b2AABB grid_bounds_{b2Vec2_zero, b2Vec2_zero};  // of the solids in the grid
  b2Vec2 grid_origin_{0, 0};
  float cell_ = 1;
  int columns_ = 0, rows_ = 0;
  std::vector<Event> enters_, stays_;
  uint16_t categories_ = 0;  // every sensor's category bits, and every sensor's mask bits
  uint16_t masks_ = 0;
  bool bits_stale_ = false;
  bool tree_stale_ = false;
};

template <class F>
void TriggerOverlaps::EndPairsWhere(F&& gone, std::vector<Event>& events) {
  size_t kept = 0;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair& p = pairs_[i];
    if (gone(p.a) || gone(p.b)) {
      events.push_back({Kind::Exit, 0, p});
      Count(p, -1);
    } else {
      pairs_[kept++] = p;
    }
  }
  pairs_.resize(kept);
}

template <class F>
void TriggerOverlaps::Query(const b2AABB& box, F&& fn) {
  QueryTrees(box, 0xFFFF, std::forward<F>(fn));
}

template <class F>
void TriggerOverlaps::QueryTrees(const b2AABB& box, uint16_t categories, F&& fn) {
  RefreshTree();
  struct Callback {
    const b2DynamicTree* tree;
    F* fn;
    bool go = true;
    bool QueryCallback(int32 proxy) {
      go = (*fn)(static_cast<TriggerSensor*>(tree->GetUserData(proxy)));
      return go;
    }
  };
  for (int k = 0; k < kTrees; ++k) {
    if (tree_count_[k] == 0 || !(categories & (1u << k))) continue;
    Callback cb{&trees_[k], &fn};
    trees_[k].Query(&cb, box);
    if (!cb.go) return;
  }
}

template <class F>
void TriggerOverlaps::RayCast(const b2RayCastInput& input, F&& fn) {
  RefreshTree();
  // The ray's clip carries from one tree to the next, so the nearest hit wins across them.
  struct Callback {
    const b2DynamicTree* tree;
    F* fn;
    float clip;
    bool stopped = false;
    float RayCastCallback(const b2RayCastInput& in, int32 proxy) {
      float v = (*fn)(in, static_cast<TriggerSensor*>(tree->GetUserData(proxy)));
      if (v == 0)
        stopped = true;
      else if (v > 0 && v < clip)
        clip = v;
      return v;
    }
  };
  b2RayCastInput in = input;
  for (int k = 0; k < kTrees; ++k) {
    if (tree_count_[k] == 0) continue;
    Callback cb{&trees_[k], &fn, in.maxFraction};
    trees_[k].RayCast(&cb, in);
    if (cb.stopped) return;
    in.maxFraction = cb.clip;
  }
}

}  // namespace sw

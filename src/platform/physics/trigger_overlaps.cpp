#include "platform/physics/trigger_overlaps.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/shape_overlap.h"

namespace sw {
namespace {

// The first serial fills the high half, so sorting by key orders by a, then by b: (3, 7) comes
// before (3, 9), and both before (4, 1). Swapped serials give a different key, so callers must
// pass a pair in the same order every step.
uint64_t KeyOf(uint32_t a, uint32_t b) {
  return (static_cast<uint64_t>(a) << 32) | b;
}

// Both sides must agree: each mask has to contain a category bit of the other.
bool Accepts(const b2Filter& a, const b2Filter& b) {
  return (a.maskBits & b.categoryBits) != 0 && (b.maskBits & a.categoryBits) != 0;
}

// Whether two shapes overlap; two circles (most shots and pickups) skip the general test, and
// so does a circle against a box.
bool Overlap(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb) {
  if (a->GetType() == b2Shape::e_circle && b->GetType() == b2Shape::e_circle) {
    auto* ca = static_cast<const b2CircleShape*>(a);
    auto* cb = static_cast<const b2CircleShape*>(b);
    b2Vec2 d = b2Mul(xb, cb->m_p) - b2Mul(xa, ca->m_p);
    float r = ca->m_radius + cb->m_radius;
    return d.LengthSquared() < r * r;
  }
  return TestOverlap(a, xa, b, xb);
}

// A solid collider's owner in the sense of TriggerSensor::owner.
const void* OwnerOf(const Collider2D* c) {
  if (const Rigidbody2D* rb = c->attachedRigidbody()) return rb;
  return c->gameObject();
}

}  // namespace

// The sensor has no box or proxy yet; the caller sets its shape and then calls Place. The returned
// pointer stays valid while sensors_ grows, since the list holds owning pointers.
TriggerSensor* TriggerOverlaps::Add(Collider2D* collider, uint32_t serial) {
  auto s = std::make_unique<TriggerSensor>();
  s->collider = collider;
  s->serial = serial;
  s->xf.SetIdentity();
  s->index = sensors_.size();
  TriggerSensor* raw = s.get();
  sensors_.push_back(std::move(s));
  bits_stale_ = true;
  return raw;
}

void TriggerOverlaps::Remove(TriggerSensor* sensor) {
  if (sensor->proxy != b2_nullNode) {
    trees_[sensor->tree].DestroyProxy(sensor->proxy);
    --tree_count_[sensor->tree];
  }
  size_t i = sensor->index;
  // The last sensor fills the gap. Unless the removed sensor is itself the last, this assignment
  // already frees it, so its index was read beforehand and it must not be used from here on.
  sensors_[i] = std::move(sensors_.back());
  sensors_[i]->index = i;
  sensors_.pop_back();  // frees the sensor
  bits_stale_ = true;
}

// Only the box is computed here; the tree waits for RefreshTree, so several moves between two
// queries cost one tree update.
void TriggerOverlaps::Place(TriggerSensor* s, const b2Transform& xf) {
  s->xf = xf;
  s->shape.get()->ComputeAABB(&s->aabb, xf, 0);
  s->moved = true;
  tree_stale_ = true;
}

void TriggerOverlaps::RefreshTree() {
  if (!tree_stale_) return;
  tree_stale_ = false;
  for (auto& sp : sensors_) {
    TriggerSensor* s = sp.get();
    if (!s->moved) continue;
    s->moved = false;
    b2Vec2 center = s->aabb.GetCenter();
    if (s->proxy == b2_nullNode) {
      s->proxy = trees_[s->tree].CreateProxy(s->aabb, s);
      ++tree_count_[s->tree];
    } else {
      // The box is stretched along the motion (Box2D stretches four times what it is given):
      // twice the last move ahead is where the search costs and the re-insertions balance.
      trees_[s->tree].MoveProxy(s->proxy, s->aabb, 0.5f * (center - s->tree_center));
    }
    // The next displacement is measured from here, so it covers all moves since this refresh. A
    // centre that moved by 1 passes 0.5, which Box2D stretches to 2.
    s->tree_center = center;
  }
}

// Category bits 0b0100 give tree 2. Zero needs its own case, as counting its trailing zeros would
// give 16, one past the last tree.
int TriggerOverlaps::TreeOf(const b2Filter& filter) {
  return filter.categoryBits == 0 ? 0 : std::countr_zero(filter.categoryBits);
}

void TriggerOverlaps::SetFilter(TriggerSensor* s, const b2Filter& filter) {
  s->filter = filter;
  bits_stale_ = true;
  const int tree = TreeOf(filter);
  if (tree == s->tree) return;
  // Into the tree of its new category, at the next refresh.
  if (s->proxy != b2_nullNode) {
    // A proxy number means something only in the tree that made it, so it is destroyed before
    // s->tree changes.
    trees_[s->tree].DestroyProxy(s->proxy);
    --tree_count_[s->tree];
    s->proxy = b2_nullNode;
  }
  s->tree = tree;
  s->moved = true;
  tree_stale_ = true;
}

void TriggerOverlaps::Follow(TriggerSensor* s) {
  if (!s->body) return;
  const b2Transform& xf = s->body->transform();
  if (xf.p.x == s->xf.p.x && xf.p.y == s->xf.p.y && xf.q.s == s->xf.q.s && xf.q.c == s->xf.q.c &&
      s->proxy != b2_nullNode)
    return;
  Place(s, xf);
}

void TriggerOverlaps::FollowBodies() {
  // Every body, not only the awake ones: a body falls asleep in the step it last moved in.
  for (auto& s : sensors_)
    if (s->body) Follow(s.get());
}

void TriggerOverlaps::Step(b2World& world, std::vector<Event>& events) {
  FindOverlaps(world);
  Compare(events);
}

void TriggerOverlaps::FindOverlaps(b2World& world) {
  found_.clear();
  // found_ is already empty here, so Compare ends whatever pairs are left.
  if (sensors_.empty()) return;
  if (bits_stale_) {
    categories_ = masks_ = 0;
    for (auto& s : sensors_) {
      categories_ |= s->filter.categoryBits;
      masks_ |= s->filter.maskBits;
    }
    bits_stale_ = false;
  }

  GridSolids(world);
  if (!solids_.empty()) {
    // Solids start each step with seen at 0, so the first ticket has to be 1.
    uint32_t ticket = 0;
    for (auto& sp : sensors_)
      if (!sp->off()) SolidsMeeting(sp.get(), ++ticket);
  }

  // Triggers against triggers, each pair once (from the lower serial), when any layer allows.
  if (categories_ & masks_) {
    for (auto& sp : sensors_) {
      TriggerSensor* s = sp.get();
      if (s->off() || !(s->filter.maskBits & categories_)) continue;
      QueryTrees(s->aabb, s->filter.maskBits, [&](TriggerSensor* t) {
        // The serial test drops the sensor itself and the second sighting of a pair. Tree boxes
        // are stretched, so the exact boxes are tested again before the shapes. Returning true
        // continues the search.
        if (t->serial <= s->serial || t->owner == s->owner || t->off() ||
            !Accepts(s->filter, t->filter) || !b2TestOverlap(s->aabb, t->aabb))
          return true;
        if (Overlap(s->shape.get(), s->xf, t->shape.get(), t->xf))
          found_.push_back({KeyOf(s->serial, t->serial), s->collider, t->collider});
        return true;
      });
    }
  }
  std::sort(found_.begin(), found_.end(),
            [](const Found& x, const Found& y) { return x.key < y.key; });
}

int TriggerOverlaps::CellOf(float v, float origin, int count) const {
  float f = (v - origin) / cell_;
  // The limits are checked as floats because converting an out-of-range float to int is undefined.
  // With origin 10, cell size 2 and 4 cells, 15 falls in cell 2 and 30 is clamped to cell 3.
  if (!(f > 0)) return 0;  // and not a number
  if (f >= static_cast<float>(count - 1)) return count - 1;
  return static_cast<int>(f);
}

void TriggerOverlaps::Span(const b2AABB& box, int& x0, int& y0, int& x1, int& y1) const {
  x0 = CellOf(box.lowerBound.x, grid_origin_.x, columns_);
  x1 = CellOf(box.upperBound.x, grid_origin_.x, columns_);
  y0 = CellOf(box.lowerBound.y, grid_origin_.y, rows_);
  y1 = CellOf(box.upperBound.y, grid_origin_.y, rows_);
}

void TriggerOverlaps::GridSolids(b2World& world) {
  solids_.clear();
  b2AABB bounds{b2Vec2_zero, b2Vec2_zero};
  float extent = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const b2Filter& ff = f->GetFilterData();
      auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
      if (!c || !(ff.categoryBits & masks_) || !(ff.maskBits & categories_)) continue;
      const b2AABB& box = f->GetAABB(0);
      if (solids_.empty())
        bounds = box;
      else
        bounds.Combine(box);
      extent += std::max(box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y);
      const b2Shape* shape = f->GetShape();
      const b2Transform& xf = b->GetTransform();
      Solid sd{box, OwnerOf(c), 0, c->serial(), ff.categoryBits, ff.maskBits, false, 0, {0, 0},
               shape, &xf, c};
      if (shape->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<const b2CircleShape*>(shape);
        sd.circle = true;
        sd.radius = circle->m_radius;
        sd.center = b2Mul(xf, circle->m_p);
      }
      solids_.push_back(sd);
    }
  }
  if (solids_.empty()) return;
  // Cells of about the mean size of a solid (a crowd of enemies then puts a few in each cell,
  // and a shot looks in one or two), and never more than a set number of them.
  constexpr int kMaxCells = 1 << 14;
  b2Vec2 size = bounds.upperBound - bounds.lowerBound;
  grid_bounds_ = bounds;
  grid_origin_ = bounds.lowerBound;
  cell_ = std::max(0.25f, extent / static_cast<float>(solids_.size()));
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(cell_)) {
    columns_ = rows_ = 1;  // a body thrown to infinity: one cell holds everything
  } else {
    float area_cells = (size.x / cell_ + 1) * (size.y / cell_ + 1);
    if (area_cells > kMaxCells) cell_ *= std::sqrt(area_cells / kMaxCells) * 1.01f;
    columns_ = std::min(kMaxCells, static_cast<int>(size.x / cell_) + 1);
    rows_ = std::min(kMaxCells / columns_, static_cast<int>(size.y / cell_) + 1);
  }
  // Counting sort of the solids into their cells.
  cell_start_.assign(static_cast<size_t>(columns_ * rows_) + 1, 0);
  int x0, y0, x1, y1;
  for (const Solid& sd : solids_) {
    Span(sd.box, x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) ++cell_start_[static_cast<size_t>(y * columns_ + x) + 1];
  }
  for (size_t i = 1; i < cell_start_.size(); ++i) cell_start_[i] += cell_start_[i - 1];
  cell_solids_.resize(cell_start_.back());
  std::vector<uint32_t>& fill = cell_fill_;
  fill.assign(cell_start_.begin(), cell_start_.end() - 1);
  for (uint32_t i = 0; i < solids_.size(); ++i) {
    Span(solids_[i].box, x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        cell_solids_[fill[static_cast<size_t>(y * columns_ + x)]++] = i;
  }
}

void TriggerOverlaps::SolidsMeeting(TriggerSensor* s, uint32_t ticket) {
  const b2AABB& box = s->aabb;
  // Away from every solid there is nothing to meet (solids past the grid's last cells are
  // counted in those cells).
  if (!b2TestOverlap(box, grid_bounds_)) return;
  // A circle sensor meets circle solids by the distance of the centres, computed as Overlap
  // does; anything else takes Overlap itself.
  const b2Shape* shape = s->shape.get();
  const bool circle = s->shape.is_circle;
  const b2Vec2 center = circle ? b2Mul(s->xf, s->shape.circle.m_p) : b2Vec2(0, 0);
  const float radius = s->shape.circle.m_radius;
  const b2Filter& filter = s->filter;
  int x0, y0, x1, y1;
  Span(box, x0, y0, x1, y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      size_t cell = static_cast<size_t>(y * columns_ + x);
      for (uint32_t k = cell_start_[cell]; k < cell_start_[cell + 1]; ++k) {
        Solid& sd = solids_[cell_solids_[k]];
        if (sd.seen == ticket) continue;
        sd.seen = ticket;
        if (sd.owner == s->owner || !b2TestOverlap(box, sd.box) ||
            (filter.maskBits & sd.category) == 0 || (sd.mask & filter.categoryBits) == 0)
          continue;
        bool meets;
        if (circle && sd.circle) {
          b2Vec2 d = sd.center - center;
          float r = radius + sd.radius;
          meets = d.LengthSquared() < r * r;
        } else {
          meets = Overlap(shape, s->xf, sd.shape, *sd.xf);
        }
        if (meets) found_.push_back({KeyOf(s->serial, sd.serial), s->collider, sd.collider});
      }
    }
}

void TriggerOverlaps::Count(const Pair& p, int delta) {
  for (const Collider2D* c : {p.a, p.b}) {
    const size_t i = c->shapeId().index;
    if (i >= pair_counts_.size()) pair_counts_.resize(i + 1, 0);
    pair_counts_[i] = static_cast<uint32_t>(static_cast<int>(pair_counts_[i]) + delta);
  }
}

void TriggerOverlaps::Compare(std::vector<Event>& events) {
  next_.clear();
  enters_.clear();
  stays_.clear();
  size_t i = 0, j = 0;
  // Both lists are sorted, so one walk suffices: old keys 1, 2, 4 against found 2, 3 give exit 1,
  // stay 2, enter 3, exit 4.
  while (i < pairs_.size() || j < found_.size()) {
    if (j < found_.size() && j > 0 && found_[j].key == found_[j - 1].key) {
      ++j;  // found twice
      continue;
    }
    if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j].key)) {
      // Exits go straight into events, ahead of the enters and stays appended at the end. The pair
      // is carried whole because it is not copied to next_.
      events.push_back({Kind::Exit, 0, pairs_[i]});
      Count(pairs_[i], -1);
      ++i;
      continue;
    }
    uint32_t index = static_cast<uint32_t>(next_.size());
    if (i == pairs_.size() || found_[j].key < pairs_[i].key) {
      Pair p{found_[j].key, found_[j].a, found_[j].b, false, false};
      next_.push_back(p);
      Count(p, +1);
      enters_.push_back({Kind::Enter, index, {}});
    } else {
      next_.push_back(pairs_[i]);
      // A side that missed its enter (it was out of play then) gets it now.
      bool told = pairs_[i].a_told && pairs_[i].b_told;
      (told ? stays_ : enters_).push_back({told ? Kind::Stay : Kind::Enter, index, {}});
      ++i;
    }
    ++j;
  }
  // Event indices were taken from next_, so they match pairs_ from this swap until pairs are next
  // removed or replaced.
  pairs_.swap(next_);
  events.insert(events.end(), enters_.begin(), enters_.end());
  events.insert(events.end(), stays_.begin(), stays_.end());
}

void TriggerOverlaps::Forget(const Collider2D* c) {
  const size_t i = c->shapeId().index;
  if (i >= pair_counts_.size() || pair_counts_[i] == 0) return;
  std::erase_if(pairs_, [&](const Pair& p) {
    if (p.a != c && p.b != c) return false;
    Count(p, -1);
    return true;
  });
}

void TriggerOverlaps::Clear() {
  for (const Pair& p : pairs_) Count(p, -1);
  pairs_.clear();
}

}  // namespace sw

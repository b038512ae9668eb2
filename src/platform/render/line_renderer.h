#pragma once
// LineRenderer: a polyline with a width and colour running from its start to its end.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_list.h"

namespace sw {

class LineRenderer : public ComponentT<LineRenderer> {
 public:
  /// Points in world units; in the object's local space unless useWorldSpace.
  std::vector<Vec2> points;
  bool useWorldSpace = true;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::White(), endColor = Color::White();
  int sortingOrder = 0;
  /// Adds light instead of covering (beams, lightning).
  bool additive = false;

  int positionCount() const { return static_cast<int>(points.size()); }
  void SetPositionCount(int n) { points.resize(static_cast<size_t>(std::max(0, n))); }
  void SetPosition(int i, Vec2 p) {
    if (i >= 0 && i < positionCount()) points[static_cast<size_t>(i)] = p;
  }

  /// Order in which it became shown; equal sorting orders draw in this order.
  uint64_t sequence() const { return render_slot_.sequence(); }

  void OnEnable() override;
  void OnDisable() override;
  ~LineRenderer() override;

 private:
  friend class RenderList<LineRenderer>;
  RenderList<LineRenderer>::Slot render_slot_;
};

}  // namespace sw

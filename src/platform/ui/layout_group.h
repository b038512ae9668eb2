#pragma once
// Layout groups place their shown children's boxes. Shown groups are listed (RenderList), and
// each remembers what it last arranged from: its box, its settings and its children (which, in
// what order, with what boxes). A layout pass arranges only the groups where any of that
// changed, so a frame where nothing moved recomputes nothing.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_list.h"
#include "platform/ui/text.h"

namespace sw {
class Scene;
}

namespace sw::ui {

class RectTransform;

/// Space kept free inside a group's box, in canvas units.
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  /// Where the children as a block sit in the group's box.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Places the children inside `inner` (the group's box less padding, canvas units, the
  /// group's own coordinates: (0, 0) is its top left corner).
  virtual void Arrange(const std::vector<RectTransform*>& children, Vec2 inner) = 0;

  /// The shown children with a box, in order.
  std::vector<RectTransform*> LayoutChildren() const;

  /// Arranges the children if anything it arranges from changed since it last did (or it was
  /// marked dirty); true when it arranged.
  bool Refresh(Vec2 screen);
  /// Makes the next layout pass arrange this group whether or not anything changed.
  void SetDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  /// Order in which it became shown; groups at the same depth arrange in this order.
  uint64_t sequence() const { return render_slot_.sequence(); }

  void OnEnable() override;
  void OnDisable() override;
  ~LayoutGroup() override;

 protected:
  /// Offset of a block of `used` size inside `inner` by the alignment.
  Vec2 AlignOffset(Vec2 used, Vec2 inner) const;
  /// Puts a child's box at (x, y) of the group with size (w, h).
  void Place(RectTransform* child, float x, float y, float w, float h) const;
  /// Appends every setting of the kind of group that Arrange reads, so a change is noticed.
  virtual void AppendSettings(std::vector<float>& out) const = 0;

 private:
  // A child's box as the group left it.
  struct ChildBox {
    uint32_t index = 0, generation = 0;  // the child's handle: which child, even once freed
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    bool operator==(const ChildBox&) const = default;
  };
  static ChildBox BoxOf(const RectTransform* child);
  /// Calls fn on each shown child's RectTransform, in order.
  template <class F>
  void ForEachChild(F&& fn) const;
  bool ChildrenChanged() const;

  friend class RenderList<LayoutGroup>;
  RenderList<LayoutGroup>::Slot render_slot_;
  bool dirty_ = true;
  Vec2 last_inner_;
  std::vector<float> last_settings_, settings_;
  std::vector<ChildBox> last_children_;
};

/// Runs the shown layout groups of the scene that need it, outer groups first.
void ApplyLayouts(const Scene& scene, Vec2 screen);

}  // namespace sw::ui

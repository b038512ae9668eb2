#pragma once
// LeaderBoardEntrySizeFitter: stretches a row of the board's list to the screen's width, less
// the list's left and right margins. Widths are in the units of the row's canvas, so a row
// spans the screen whatever the canvas's scale.
#include "platform/core/component.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/rect_transform.h"

namespace sw {

class LeaderBoardEntrySizeFitter : public ComponentT<LeaderBoardEntrySizeFitter> {
 public:
  LeaderBoardEntrySizeFitter() = default;
  /// A copy finds its own list and rectangles on first use.
  LeaderBoardEntrySizeFitter(const LeaderBoardEntrySizeFitter& o) : ComponentT(o) {}

  void Start() override;
  /// Looks up the list and the rectangles if needed (nothing changes without a list above),
  /// then sets the row's width; its height stays.
  void UpdateWidth();

 private:
  Ref<ui::RectTransform> rt_;
  Ref<ui::RectTransform> parentRect_;
  Ref<ui::VerticalLayoutGroup> verticalLayoutGroup_;
};

}  // namespace sw

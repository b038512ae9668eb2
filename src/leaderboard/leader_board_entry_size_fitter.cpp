/*
 * Caches the list above the row and the rectangles on first use, then derives the row's width from
 * its root canvas and the list's padding.
 */
#include "leaderboard/leader_board_entry_size_fitter.h"

#include "platform/core/game_object.h"
#include "platform/devices/devices.h"
#include "platform/ui/canvas.h"

namespace sw {

void LeaderBoardEntrySizeFitter::Start() {
  UpdateWidth();
}

void LeaderBoardEntrySizeFitter::UpdateWidth() {
  // A lookup that finds no list leaves the fields empty, so the next call tries again.
  if (!verticalLayoutGroup_ || !rt_ || !parentRect_) {
    auto* group = gameObject()->GetComponentInParent<ui::VerticalLayoutGroup>();
    if (!group) return;
    verticalLayoutGroup_ = group;
    parentRect_ = group->GetComponent<ui::RectTransform>();
    rt_ = GetComponent<ui::RectTransform>();
    if (!rt_) return;
    rt_->pivot = {0, 0};  // the top left corner (y runs down)
  }
  const Vec2 screen = Devices::screenSize();
  ui::Canvas* canvas = rt_->RootCanvas();
  // With no root canvas the plain screen width is used. A width of 1920 with margins of 20 gives
  // 1880.
  const float screen_width = canvas ? canvas->ReferenceRect(screen).w : screen.x;
  const ui::Padding& margins = verticalLayoutGroup_->padding;
  rt_->sizeDelta.x = screen_width - margins.left - margins.right;
}

}  // namespace sw

/*
 * Lines children up along one axis, with vertical_ choosing which. Arrange works in main and cross
 * sizes, measures the whole block first because its alignment depends on the total, then places
 * the children one after another and swaps back to x and y at the end.
 */
#include "platform/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace sw::ui {

void HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<float>& out) const {
  out.insert(out.end(),
             {spacing, childControlWidth ? 1.0f : 0.0f, childControlHeight ? 1.0f : 0.0f});
}

void HorizontalOrVerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children,
                                              Vec2 inner) {
  if (children.empty()) return;
  const size_t n = children.size();
  const float main_inner = vertical_ ? inner.y : inner.x;
  const float cross_inner = vertical_ ? inner.x : inner.y;
  const bool control_main = vertical_ ? childControlHeight : childControlWidth;
  const bool control_cross = vertical_ ? childControlWidth : childControlHeight;
  // Spacing comes off before sharing: three children spaced by 10 in 320 get (320 - 20) / 3 = 100
  // each. Spacing larger than the box gives 0, not a negative size.
  const float shared =
      std::max(0.0f, (main_inner - spacing * static_cast<float>(n - 1)) / static_cast<float>(n));

  std::vector<Vec2> sizes;  // (main, cross)
  float used_main = 0, used_cross = 0;
  for (RectTransform* c : children) {
    Vec2 own = c->sizeDelta;
    float m = control_main ? shared : (vertical_ ? own.y : own.x);
    float x = control_cross ? cross_inner : (vertical_ ? own.x : own.y);
    sizes.push_back({m, x});
    used_main += m;
    used_cross = std::max(used_cross, x);
  }
  used_main += spacing * static_cast<float>(n - 1);
  Vec2 used = vertical_ ? Vec2{used_cross, used_main} : Vec2{used_main, used_cross};
  Vec2 off = AlignOffset(used, inner);
  int a = static_cast<int>(childAlignment);
  // The alignment counts in rows of three: value 5 is column 2, row 1, so a column of children
  // uses 1.0 across and a row of children uses 0.5 down.
  float cross_f = vertical_ ? (a % 3) * 0.5f : (a / 3) * 0.5f;
  float pos = vertical_ ? off.y : off.x;
  for (size_t i = 0; i < n; ++i) {
    float m = sizes[i].x, x = sizes[i].y;
    // Each child lines up on the cross axis by the same alignment as the block.
    float cross = (cross_inner - x) * cross_f;
    if (vertical_) {
      Place(children[i], cross, pos, x, m);
    } else {
      Place(children[i], pos, cross, m, x);
    }
    pos += m + spacing;
  }
}

}  // namespace sw::ui

/*
 * Places children in cells of equal size, row by row. Arrange settles the column count, derives
 * the rows from it, aligns the whole block and then sets each child's box.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace sw::ui {

void GridLayoutGroup::AppendSettings(std::vector<float>& out) const {
  out.insert(out.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y,
                         static_cast<float>(constraint), static_cast<float>(constraintCount)});
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children, Vec2 inner) {
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  int cols = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      cols = std::max(1, constraintCount);
      break;
    case Constraint::FixedRowCount: {
      int rows = std::max(1, constraintCount);
      // Rounds up so that no child is left over: 7 children in 3 rows need (7 + 2) / 3 = 3
      // columns.
      cols = (n + rows - 1) / rows;
      break;
    }
    case Constraint::Flexible: {
      // The last column has no spacing after it, so one spacing is added to the width: 100-wide
      // cells spaced by 10 in 320 give 330 / 110 = 3 columns.
      float step = cellSize.x + spacing.x;
      cols = step > 0 ? static_cast<int>(std::floor((inner.x + spacing.x) / step)) : n;
      cols = std::clamp(cols, 1, n);
      break;
    }
  }
  cols = std::min(cols, n);
  const int rows = (n + cols - 1) / cols;
  Vec2 used{cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  Vec2 off = AlignOffset(used, inner);
  for (int i = 0; i < n; ++i) {
    int c = i % cols, r = i / cols;
    Place(children[static_cast<size_t>(i)], off.x + c * (cellSize.x + spacing.x),
          off.y + r * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
  }
}

}  // namespace sw::ui

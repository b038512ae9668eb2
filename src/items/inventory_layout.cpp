/*
 * Arrange tries each row count up to the limit, keeps the one that allows the largest cards, then
 * fills the rows from left to right and aligns the block as a whole.
 */
#include "items/inventory_layout.h"

#include <algorithm>
#include <cmath>

namespace sw {

void InventoryLayout::Arrange(const std::vector<ui::RectTransform*>& children, Vec2 inner) {
  const int n = static_cast<int>(children.size());
  if (n == 0 || cellSize.x <= 0 || cellSize.y <= 0) return;
  // The largest scale (at most 1) at which the cards fit in some number of rows.
  float best_scale = 0;
  int best_rows = 1;
  for (int rows = 1; rows <= std::max(1, maxRows); ++rows) {
    const int cols = (n + rows - 1) / rows;
    // Gaps never shrink, so only the space left after them is shared. With the default settings,
    // 10 cards in 400 by 260 get (400 - 72) / 880 = 0.37 in one row, but (400 - 32) / 440 = 0.84
    // in two.
    const float fit_w = (inner.x - (cols - 1) * spacing) / (cols * cellSize.x);
    const float fit_h = (inner.y - (rows - 1) * spacing) / (rows * cellSize.y);
    const float scale = std::min({1.0f, fit_w, fit_h});
    // The margin makes a tie keep the smaller number of rows.
    if (scale > best_scale + 1e-4f) {
      best_scale = scale;
      best_rows = rows;
    }
  }
  if (best_scale <= 0) return;
  const int cols = (n + best_rows - 1) / best_rows;
  const Vec2 cell{cellSize.x * best_scale, cellSize.y * best_scale};
  const int used_rows = (n + cols - 1) / cols;
  const Vec2 used{cols * cell.x + (cols - 1) * spacing,
                  used_rows * cell.y + (used_rows - 1) * spacing};
  const Vec2 off = AlignOffset(used, inner);
  for (int i = 0; i < n; ++i) {
    const int c = i % cols, r = i / cols;
    Place(children[static_cast<size_t>(i)], off.x + c * (cell.x + spacing),
          off.y + r * (cell.y + spacing), cell.x, cell.y);
  }
}

void InventoryLayout::AppendSettings(std::vector<float>& out) const {
  out.insert(out.end(), {cellSize.x, cellSize.y, spacing, static_cast<float>(maxRows)});
}

}  // namespace sw

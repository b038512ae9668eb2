#pragma once
// GridLayoutGroup: children in cells of one size, filled row by row from the top left.
#include "platform/ui/layout_group.h"

namespace sw::ui {

class GridLayoutGroup : public ComponentT<GridLayoutGroup, LayoutGroup> {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  /// Columns (or rows) for the fixed constraints.
  int constraintCount = 2;

  void Arrange(const std::vector<RectTransform*>& children, Vec2 inner) override;

 protected:
  void AppendSettings(std::vector<float>& out) const override;
};

}  // namespace sw::ui

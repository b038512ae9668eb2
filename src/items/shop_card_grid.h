#pragma once
// ShopCardGrid: the shop panel's layout. It places only the panel's cards (children tagged
// "ShopCard") in rows of five, so the panel's own title and decorations keep their boxes.
#include "platform/ui/grid_layout_group.h"

namespace sw {

class ShopCardGrid : public ComponentT<ShopCardGrid, ui::GridLayoutGroup> {
 public:
  void Arrange(const std::vector<ui::RectTransform*>& children, Vec2 inner) override;
};

}  // namespace sw

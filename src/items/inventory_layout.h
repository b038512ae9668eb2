#pragma once
// InventoryLayout: the inventory strip's layout. Cards sit side by side in up to `maxRows` rows
// at their full size while they fit, and shrink evenly (keeping their shape) once there are too
// many, so every owned item stays on screen.
#include "platform/ui/layout_group.h"

namespace sw {

class InventoryLayout : public ComponentT<InventoryLayout, ui::LayoutGroup> {
 public:
  /// The size of a card while there is room.
  Vec2 cellSize{88, 120};
  float spacing = 8;
  int maxRows = 2;

  void Arrange(const std::vector<ui::RectTransform*>& children, Vec2 inner) override;

 protected:
  void AppendSettings(std::vector<float>& out) const override;
};

}  // namespace sw

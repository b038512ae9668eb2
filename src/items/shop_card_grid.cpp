/*
 * Filters the panel's children by tag before the base grid sees them, so an untagged child takes
 * up no cell.
 */
#include "items/shop_card_grid.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace sw {

void ShopCardGrid::Arrange(const std::vector<ui::RectTransform*>& children, Vec2 inner) {
  std::vector<ui::RectTransform*> cards;
  for (ui::RectTransform* child : children)
    if (child->gameObject()->CompareTag("ShopCard")) cards.push_back(child);
  GridLayoutGroup::Arrange(cards, inner);
}

}  // namespace sw

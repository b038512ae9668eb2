#pragma once
// CardManager: the inventory strip. One card per owned item that is displayed, made when the
// shop first credits the item and updated with its total afterwards; and the popup those cards
// show.
#include <map>
#include <vector>

#include "model/item.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

namespace ui {
class Selectable;
class RectTransform;
}  // namespace ui

class Card;
class ItemPopup;

class CardManager : public ComponentT<CardManager> {
 public:
  /// The card of each item shown.
  std::map<const Item*, Ref<Card>> cards;
  /// The inventory card, carrying a Card.
  GameObject* cardTemplate = nullptr;
  Ref<ItemPopup> popup;

  /// Makes the item's card with `quantity`, or shows the new count on the card it has.
  void CreateCard(const Item* item, int quantity);
  /// Shows a new count on the item's card, if it has one.
  void EditCard(const Item* item, int quantity);
  /// Fills the popup with the item and shows or hides it.
  void EnablePopup(bool value, const Item* item);
  /// Shows the popup for a selected card, placed over `card` instead of at the pointer.
  void EnablePopupAt(const Item* item, ui::RectTransform* card);

  /// Gamepad links to the open shop: every card's up link becomes `up`. Returns the first
  /// card's widget for the shop's links down, or null when the strip is empty.
  ui::Selectable* LinkToShop(ui::Selectable* up);

 private:
  /// Cards in the order they were made, left to right.
  std::vector<Ref<Card>> order_;
};

}  // namespace sw

/*
 * Keeps the strip's cards in two forms: a map from item to card for lookups, and a list in
 * creation order for gamepad links, because the map sorts by pointer and says nothing of position.
 * CreateCard fills both, and LinkToShop walks the list. The cards call back into EnablePopup and
 * EnablePopupAt to drive the one popup.
 */
#include "items/card_manager.h"

#include "interface/game_extensions.h"
#include "items/card.h"
#include "items/item_popup.h"
#include "platform/scene/scene.h"
#include "platform/ui/selectable.h"

namespace sw {
namespace {

ui::Selectable* WidgetOf(const Ref<Card>& card) {
  return card ? card->GetComponent<ui::Selectable>() : nullptr;
}

}  // namespace

void CardManager::CreateCard(const Item* item, int quantity) {
  if (!item) return;
  // An entry whose card reference is empty does not count; the item then gets a new card.
  if (auto it = cards.find(item); it != cards.end() && it->second) {
    EditCard(item, quantity);
    return;
  }
  if (!cardTemplate) return;
  GameObject* copy = scene()->Instantiate(cardTemplate, gameObject());
  Card* card = copy ? copy->GetComponent<Card>() : nullptr;
  if (!card) return;
  card->Set(item, quantity, this);
  cards[item] = card;
  // Left and right between neighbours of the strip, for a gamepad.
  if (ui::Selectable* widget = card->GetComponent<ui::Selectable>()) {
    // Only the newest pair is linked. With cards A and B in place, adding C sets B's right to C
    // and C's left to B; A's links stay.
    if (!order_.empty()) {
      ui::Selectable* previous = WidgetOf(order_.back());
      Core::GameExtensions::SetNavigationRight(previous, widget);
      Core::GameExtensions::SetNavigationLeft(widget, previous);
    }
  }
  order_.emplace_back(card);
}

void CardManager::EditCard(const Item* item, int quantity) {
  auto it = cards.find(item);
  if (it == cards.end()) return;
  if (Card* card = it->second.get()) card->SetText(quantity);
}

void CardManager::EnablePopup(bool value, const Item* item) {
  ItemPopup* p = popup.get();
  if (!p) return;
  p->SetItem(item);
  // Undoes a pin left by EnablePopupAt, so that the popup is no longer tied to a selected card.
  p->PinTo(nullptr);
  p->gameObject()->SetActive(value);
}

void CardManager::EnablePopupAt(const Item* item, ui::RectTransform* card) {
  ItemPopup* p = popup.get();
  if (!p) return;
  p->SetItem(item);
  p->PinTo(card);
  p->gameObject()->SetActive(true);
}

ui::Selectable* CardManager::LinkToShop(ui::Selectable* up) {
  ui::Selectable* first = nullptr;
  for (const Ref<Card>& card : order_) {
    ui::Selectable* widget = WidgetOf(card);
    // Cards without a widget are passed over, so the result is the first card that can take the
    // selection.
    if (!widget) continue;
    if (!first) first = widget;
    Core::GameExtensions::SetNavigationUp(widget, up);
  }
  return first;
}

}  // namespace sw

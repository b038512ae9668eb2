/*
 * Turns pointer and selection events on a strip card into an outline colour and a call to its
 * CardManager, which holds the popup the cards share. Awake caches the card's own image and
 * selectable; Set supplies the item, count and manager, and the event methods skip whichever of
 * these widgets or manager is missing. While enabled, the card follows ShopManager's OnOpen.
 */
#include "items/card.h"

#include "items/card_manager.h"
#include "items/shop_manager.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace sw {

void Card::Awake() {
  outlineImage = GetComponent<ui::Image>();
  selectable_ = GetComponent<ui::Selectable>();
}

void Card::OnEnable() {
  ShopManager::OnOpen.Add(this, &Card::ShopOpened);
  // Takes the present state at once, since a card may be enabled while the shop is already open.
  ShopOpened(ShopManager::OnScreen);
}

void Card::OnDisable() {
  ShopManager::OnOpen.Remove(this, &Card::ShopOpened);
}

void Card::ShopOpened(bool open) {
  ui::Selectable* s = selectable_.get();
  if (!s) return;
  if (!open) {
    // The focus is dropped only if this very card holds it, so closing the shop does not clear
    // another widget's selection.
    ui::EventSystem* es = ui::EventSystem::current();
    if (es && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
  }
  s->SetEnabled(open);
}

void Card::Set(const Item* shown, int count, CardManager* manager) {
  item = shown;
  if (ui::Image* i = icon.get(); i && shown) i->sprite = shown->item_icon;
  SetText(count);
  card_manager = manager;
}

void Card::SetText(int count) {
  if (ui::Text* t = quantity.get()) t->text = std::to_string(count);
}

void Card::OnPointerEnter(ui::PointerEventData&) {
  if (ui::Image* o = outlineImage.get()) o->color = kLitOutline;
  if (CardManager* m = card_manager.get()) m->EnablePopup(true, item);
}

void Card::OnPointerExit(ui::PointerEventData&) {
  if (ui::Image* o = outlineImage.get()) o->color = kRestOutline;
  if (CardManager* m = card_manager.get()) m->EnablePopup(false, item);
}

void Card::OnSelect(ui::BaseEventData&) {
  if (ui::Image* o = outlineImage.get()) o->color = kLitOutline;
  if (CardManager* m = card_manager.get())
    m->EnablePopupAt(item, GetComponent<ui::RectTransform>());
}

void Card::OnDeselect(ui::BaseEventData&) {
  if (ui::Image* o = outlineImage.get()) o->color = kRestOutline;
  if (CardManager* m = card_manager.get()) m->EnablePopup(false, item);
}

}  // namespace sw

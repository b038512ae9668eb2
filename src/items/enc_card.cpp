/*
 * Fills an encyclopedia entry from its item, in locked or full form. Setup, a language change and
 * being shown again all lead to Refresh, which rebuilds the entry from the item, the current
 * language and the stored unlock flag. The language subscription lasts from OnEnable to OnDisable,
 * so a hidden entry catches up when enabled.
 */
#include "items/enc_card.h"

#include "platform/localization/localization.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "save/save_manager.h"

namespace sw {

void EncCard::Setup(const Item* item, Color color) {
  item_ = item;
  color_ = color;
  Refresh();
}

void EncCard::OnEnable() {
  Localization::selectedLanguageChanged.Add(this, &EncCard::LanguageChanged);
  // Shown again (the encyclopedia reopened): the texts and unlock flags may have changed.
  if (item_) Refresh();
}

void EncCard::OnDisable() {
  Localization::selectedLanguageChanged.Remove(this, &EncCard::LanguageChanged);
}

void EncCard::LanguageChanged(int) {
  if (item_) Refresh();
}

void EncCard::Refresh() {
  const Item* item = item_;
  if (!item) return;
  ui::Text* name = _itemName.get();
  ui::Text* description = _itemDescription.get();
  ui::Image* icon = _itemIcon.get();
  // The locked look is written first and replaced below if the item is open, so the early return
  // leaves a complete locked entry.
  if (name) name->text = "???";
  if (icon) icon->sprite = _unknownIcon;
  if (ui::Image* o = _mainOutline.get()) o->color = color_;
  if (ui::Image* o = _iconOutline.get()) o->color = color_;
  if (description) description->text = item->LocalizedAscencionHowToGet.GetLocalizedString();
  // Rarity 2 and below skips the store lookup; rarity 3 without a stored flag reads as locked.
  if (item->rarity > 2 && !Core::Management::SaveManager::GetValue(UnlockKey(item->item_id), false))
    return;
  if (description) description->text = item->LocalizedFullDescription.GetLocalizedString();
  if (icon) icon->sprite = item->item_icon;
  if (name) name->text = item->LocalizedName.GetLocalizedString();
}

}  // namespace sw

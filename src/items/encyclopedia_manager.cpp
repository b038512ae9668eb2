/*
 * Awake walks the item group once and instantiates titles and entries into the same container, so
 * creation order is display order. The text of a title and the colour of an entry come from the
 * rarity table, and either template may be absent without stopping the other.
 */
#include "items/encyclopedia_manager.h"

#include "interface/localize_text.h"
#include "items/enc_card.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"

namespace sw {

void EncyclopediaManager::Awake() {
  GameObject* container = _container.get();
  if (!_itemGroup || !container) return;
  auto rarity_of = [this](int rarity) -> const EncyclopediaRarity* {
    if (rarity < 0 || rarity >= static_cast<int>(_rarities.size())) return nullptr;
    return &_rarities[static_cast<size_t>(rarity)];
  };
  int last = -1;
  for (const Item* item : *_itemGroup) {
    if (!item) continue;
    const EncyclopediaRarity* rarity = rarity_of(item->rarity);
    // Starting from -1, rarities 0, 0, 1 put titles before the first and third items. An item
    // whose rarity falls back gets no title and lands under the current one.
    if (item->rarity > last) {
      if (_titleTemplate) {
        GameObject* title = scene()->Instantiate(_titleTemplate, container);
        ui::Text* text = title ? title->GetComponentInChildren<ui::Text>(true) : nullptr;
        if (text && rarity) {
          // The title follows later changes of language.
          Core::LocalizeText follower;
          follower._localString = rarity->LocalizedRarityName;
          follower._text = text;
          title->AddComponent<Core::LocalizeText>(follower);
        } else if (text) {
          text->text.clear();
        }
      }
      last = item->rarity;
    }
    if (!_encCardTemplate) continue;
    GameObject* entry = scene()->Instantiate(_encCardTemplate, container);
    if (EncCard* card = entry ? entry->GetComponent<EncCard>() : nullptr)
      card->Setup(item, rarity ? rarity->RarityColor : Color::White());
  }
}

}  // namespace sw

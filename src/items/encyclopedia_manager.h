#pragma once
// EncyclopediaManager: lists every item of a group under rarity titles, one title each time the
// rarity rises (a group in ascending rarity gets one title per rarity). Built once, on creation.
#include <string>
#include <vector>

#include "model/item.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/localization/localized_string.h"

namespace sw {

class EncyclopediaManager : public ComponentT<EncyclopediaManager> {
 public:
  /// The title and colour of one rarity.
  struct EncyclopediaRarity {
    /// Authoring name; not read.
    std::string RarityName;
    LocalizedString LocalizedRarityName;
    /// Outline colour of the rarity's entries.
    Color RarityColor = Color::White();
  };

  const ItemGroup* _itemGroup = nullptr;
  /// Where titles and entries go, in creation order.
  Ref<GameObject> _container;
  /// An entry, carrying an EncCard.
  GameObject* _encCardTemplate = nullptr;
  /// A rarity title, carrying a text label.
  GameObject* _titleTemplate = nullptr;
  /// Indexed by rarity value.
  std::vector<EncyclopediaRarity> _rarities;

  void Awake() override;
};

}  // namespace sw

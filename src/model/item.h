#pragma once
// Item: the authored record of everything the mage can own or pick (shop cards, transcendent
// cards, staffs, hats), loaded from data/items.json; ItemGroup: an ordered list of them.
#include <string>
#include <vector>

#include "platform/core/false_restrict.h"
#include "platform/localization/localized_string.h"

namespace sw {

class GameObject;
struct Item;

/// How a bought item is credited to the inventory.
struct ItemEquivalence {
  /// Entering the inventory shows a card for the item in the inventory strip.
  bool display = true;
  /// A purchase credits `quantity` units of `item` instead of one unit of this item.
  bool has_equivalence = false;
  const Item* item = nullptr;
  int quantity = 1;
};

struct Item {
  int item_id = 0;
  /// Sprite bank name of the picture on cards, popups, the encyclopedia and the mage.
  std::string item_icon;
  /// Staffs and hats: soul orbs to unlock; 0 is always available.
  int price = 0;
  /// Staffs: the attack interval the staff gives.
  float attackSpeed = 0;
  /// Staffs: the shot template the staff fires.
  GameObject* projectile = nullptr;
  /// Hats: jumps, armour and movement factor the hat gives.
  int jumpNumber = 0;
  float armor = 0;
  float speed = 0;
  LocalizedString LocalizedName;
  LocalizedString LocalizedDescription;
  LocalizedString LocalizedFullDescription;
  LocalizedString LocalizedAscencionHowToGet;
  // Authoring copies (English), not read by the game.
  std::string item_name;
  std::string item_description;
  std::string item_full_description;
  /// 0 common, 1 rare, 2 epic, 3 transcendent.
  int rarity = 0;
  std::string ascencion_how_to_get;
  ItemEquivalence item_equivalence;
};

/// An ordered list of items, in authored order.
struct ItemGroup {
  std::vector<const Item*> _itens;

  const std::vector<const Item*>& Itens() const { return _itens; }
  void Populate(std::vector<const Item*> population) { _itens = std::move(population); }
  const Item* operator[](int index) const { return _itens[static_cast<size_t>(index)]; }
  int Length() const { return static_cast<int>(_itens.size()); }
  auto begin() const { return _itens.begin(); }
  auto end() const { return _itens.end(); }
};

/// The key of an item's unlock flag in the save store ("i43_Unlocked").
inline std::string UnlockKey(int item_id) {
  SW_FALSE_RESTRICT_BEGIN
  return "i" + std::to_string(item_id) + "_Unlocked";
  SW_FALSE_RESTRICT_END
}

}  // namespace sw

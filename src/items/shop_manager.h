#pragma once
// ShopManager: the shop between waves. Owns the card table (one item per id), the rarity
// chances, the inventory of owned items, and the class-wide flag and event that tell whether the
// shop is on screen. StartShop fills the panel with random cards by rarity and a reroll card.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "model/item.h"
#include "model/spawn_links.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"

namespace sw {

class PlayerStats;
class CardManager;
class ItemScript;

class ShopManager : public ComponentT<ShopManager, ShopLink> {
 public:
  Ref<PlayerStats> player_stats;
  /// The inventory: each owned item with its count (at least 1).
  std::map<const Item*, int> itens;
  GameObject* shop_card = nullptr;
  Ref<GameObject> shop_panel;
  GameObject* reroll_card = nullptr;
  float normal_chance = 60;
  float rare_chance = 30;
  float epic_chance = 10;
  int last_picked = 0;
  Ref<CardManager> card_manager;
  const Item* card0 = nullptr;
  const Item* card1 = nullptr;
  const Item* card2 = nullptr;
  const Item* card3 = nullptr;
  const Item* card4 = nullptr;
  const Item* card5 = nullptr;
  const Item* card6 = nullptr;
  const Item* card7 = nullptr;
  const Item* card8 = nullptr;
  const Item* card9 = nullptr;
  const Item* card20 = nullptr;
  const Item* card21 = nullptr;
  const Item* card22 = nullptr;
  const Item* card23 = nullptr;
  const Item* card24 = nullptr;
  const Item* card25 = nullptr;
  const Item* card26 = nullptr;
  const Item* card27 = nullptr;
  const Item* card28 = nullptr;
  const Item* card29 = nullptr;
  const Item* card30 = nullptr;
  const Item* card31 = nullptr;
  const Item* card32 = nullptr;
  const Item* card33 = nullptr;
  const Item* card34 = nullptr;
  const Item* card35 = nullptr;
  const Item* card36 = nullptr;
  const Item* card40 = nullptr;
  const Item* card41 = nullptr;
  const Item* card42 = nullptr;
  const Item* card43 = nullptr;
  const Item* card44 = nullptr;
  const Item* card45 = nullptr;
  const Item* card46 = nullptr;
  const Item* card47 = nullptr;
  const Item* card48 = nullptr;
  const Item* card49 = nullptr;
  const Item* card50 = nullptr;
  const Item* card51 = nullptr;
  const Item* card52 = nullptr;
  const Item* card60 = nullptr;
  const Item* card61 = nullptr;
  const Item* card62 = nullptr;
  const Item* card63 = nullptr;
  const Item* card64 = nullptr;
  const Item* card65 = nullptr;
  const Item* card66 = nullptr;
  const Item* card67 = nullptr;
  const Item* card68 = nullptr;
  const Item* card69 = nullptr;
  const Item* card70 = nullptr;
  const Item* card71 = nullptr;
  const Item* card72 = nullptr;
  const Item* card73 = nullptr;
  const Item* card74 = nullptr;
  const Item* card75 = nullptr;
  const Item* card76 = nullptr;
  const Item* card77 = nullptr;
  const Item* card78 = nullptr;
  const Item* card79 = nullptr;
  const Item* card80 = nullptr;
  const Item* card81 = nullptr;
  const Item* card82 = nullptr;
  const Item* card83 = nullptr;
  const Item* card84 = nullptr;
  const Item* card85 = nullptr;
  const Item* card86 = nullptr;
  const Item* card87 = nullptr;
  const Item* card88 = nullptr;
  const Item* card89 = nullptr;
  const Item* card90 = nullptr;

  /// Opens the shop and fills the panel (the wave cycle, and each reroll).
  void StartShop() override;
  /// The card of id n for the three shop bands; none for any other n.
  const Item* CardPicker(int n) const;
  /// The card field holding id n (card0 to card90), or null for an id without one.
  static const Item* ShopManager::*CardField(int n);
  /// The ids of one filling drawn as StartShop draws them (3 + cards_plus, at most 9), with no
  /// panel: the shops a late start takes ahead.
  std::vector<int> DrawFilling();
  /// Makes one card on the panel, linked to its predecessor.
  ItemScript* CreateCard(std::vector<int>& usingCards, ItemScript* antecessor);
  /// Adds to the inventory and tells the inventory strip.
  void AddItem(const Item* item, int quantity);
  void RemoveItem(const Item* item, int quantity);
  void RemoveItem(const std::function<bool(const std::pair<const Item* const, int>&)>& predicate);
  std::vector<std::pair<const Item*, int>> GetItens() const;
  bool HasItem(const Item* item) const;
  bool HasItemInQuantity(const Item* item, int quantity) const;
  int GetItemQuantity(const Item* item) const;

  void Start() override;

 private:
  int RandomPicker(const std::vector<int>* pickedCards);
  void ClearShop();
};

}  // namespace sw

#pragma once
// ItemCatalogue: every item record of data/items.json (the shop cards, the transcendent cards,
// the staffs and the hats) with the three groups the game keeps: the staffs and the hats in
// authored order, and the encyclopedia's list in ascending rarity. Texts live in the "Items"
// string table under "item_<id>_name", "_description", "_full_description" and "_how_to_get".
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/item.h"

namespace sw {

class ShopManager;

struct ItemCatalogue {
  /// The string table of the item texts.
  static constexpr const char* kTextTable = "Items";

  /// Every record; a deque, so the addresses the game holds never move.
  std::deque<Item> items;
  ItemGroup staffs;
  ItemGroup hats;
  /// Every card, common to transcendent.
  ItemGroup encyclopedia;

  /// The record of an id, or null.
  const Item* Find(int item_id) const;
  /// Sets the shop's 71 card fields (card0 to card90).
  void FillShop(ShopManager& shop) const;
};

/// Finds the shot template of a staff by its name; null when the scene has none of that name.
using ShotTemplateLookup = std::function<GameObject*(const std::string& name)>;

/// The outcome of a load: the catalogue, or one line saying what is wrong and where.
struct ItemCatalogueLoad {
  std::unique_ptr<ItemCatalogue> catalogue;
  std::string error;
  bool ok() const { return catalogue != nullptr; }
};

/// Reads a catalogue file. A missing or unreadable file, text that is not JSON, or a value that
/// is missing or wrong (out of its range, an icon that names no sprite) gives no catalogue and
/// one line naming the file, the entry and the value, for the caller to report.
ItemCatalogueLoad LoadItemCatalogue(const std::filesystem::path& file,
                                    const ShotTemplateLookup& shots);
/// The same from text; `origin` names it in errors.
ItemCatalogueLoad ParseItemCatalogue(std::string_view json_text, std::string_view origin,
                                     const ShotTemplateLookup& shots);
/// data/items.json of the game's data folder.
ItemCatalogueLoad LoadDefaultItemCatalogue(const ShotTemplateLookup& shots);

}  // namespace sw

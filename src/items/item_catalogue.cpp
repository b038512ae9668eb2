/*
 * Turns the JSON text of the item list into an ItemCatalogue, or into one line naming the first
 * problem found. The default loader picks the path, the file loader reads the text, and the parser
 * does the checking and building. Cards come first, then the links between them, then staffs and
 * hats, and last the encyclopedia's order. A Reader per record collects the first problem, and the
 * parser stops there. Groups, equivalences and the shop hold plain pointers into the catalogue's
 * items, so those items must stay in place and outlive such use.
 */
#include "items/item_catalogue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "content/sprite_names.h"
#include "items/shop_manager.h"
#include "platform/files/files.h"

namespace sw {
namespace {

using nlohmann::json;

// Card bands: first id, last id, rarity.
struct Band {
  // Both ends are inclusive: the band 20 to 36 holds 17 ids.
  int first, last, rarity;
};
// The gaps belong to no card: 15, for example, is refused as a card id but is free for a staff or
// hat. The parser wants every id inside the bands, 71 cards in all, so widening a band also
// demands new records in the file.
constexpr Band kBands[] = {{0, 9, 0}, {20, 36, 1}, {40, 52, 2}, {60, 90, 3}};
// Indices of the groups that the game gives a meaning to.
constexpr size_t kStaffsNeeded = 7;
// Both counts are minimums; a longer list is accepted.
constexpr size_t kHatsNeeded = 6;

// Null means the id is not a card's; the staff and hat checks rely on that as much as the card
// check does.
const Band* BandOf(int id) {
  for (const Band& b : kBands)
    if (id >= b.first && id <= b.last) return &b;
  return nullptr;
}

// Reads one record's values, remembering the first thing that is wrong.
class Reader {
 public:
  // Keeps a reference to the record, not a copy, so the parsed document must outlive the reader.
  Reader(std::string origin, std::string where, const json& record)
      : origin_(std::move(origin)), where_(std::move(where)), record_(record) {}

  std::optional<int> Int(const char* key) {
    const json* v = Get(key);
    if (!v) return std::nullopt;
    // The JSON library stores 3.0 as a real, so it is refused here although its value is whole.
    if (!v->is_number_integer() || v->get<long long>() < INT32_MIN ||
        v->get<long long>() > INT32_MAX)
      return Fail(key, "is not a whole number");
    return v->get<int>();
  }
  std::optional<float> Number(const char* key) {
    const json* v = Get(key);
    if (!v) return std::nullopt;
    if (!v->is_number()) return Fail(key, "is not a number");
    // Past the largest 32-bit real the value would be read as infinity.
    if (std::fabs(v->get<double>()) > std::numeric_limits<float>::max())
      return Fail(key, "is " + v->dump() + ", more than a 32-bit real holds");
    return v->get<float>();
  }
  std::optional<bool> Bool(const char* key) {
    const json* v = Get(key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) return Fail(key, "is not true or false");
    return v->get<bool>();
  }
  std::optional<std::string> Text(const char* key) {
    const json* v = Get(key);
    if (!v) return std::nullopt;
    // An empty string counts as no text, so a record cannot pass with a blank name, icon or
    // projectile.
    if (!v->is_string() || v->get<std::string>().empty()) return Fail(key, "is not a text");
    return v->get<std::string>();
  }
  // Tests for an optional key without noting an error, unlike the typed reads, which treat a
  // missing key as a problem.
  bool Has(const char* key) const { return record_.contains(key); }

  /// Notes a problem with a value that was read fine.
  std::nullopt_t Fail(const std::string& key, const std::string& what) {
    // Only the first problem is kept. Callers can therefore run several checks in a row and test
    // error() once, and the order of the checks decides which message is reported.
    if (error_.empty()) error_ = origin_ + ": " + where_ + " \"" + key + "\" " + what;
    // The empty result converts to any optional, which lets each typed read note its problem and
    // return in one statement.
    return std::nullopt;
  }
  const std::string& error() const { return error_; }

 private:
  const json* Get(const char* key) {
    auto it = record_.find(key);
    if (it == record_.end()) {
      Fail(key, "is missing");
      return nullptr;
    }
    return &*it;
  }

  std::string origin_, where_;
  const json& record_;
  std::string error_;
};

// The text keys come from the id alone: item 7 gets item_7_name, item_7_description and so on.
// Changing an id in the file therefore also needs its entries in the text table renamed.
void SetTexts(Item& item) {
  const std::string prefix = "item_" + std::to_string(item.item_id);
  item.LocalizedName = {ItemCatalogue::kTextTable, prefix + "_name"};
  item.LocalizedDescription = {ItemCatalogue::kTextTable, prefix + "_description"};
  item.LocalizedFullDescription = {ItemCatalogue::kTextTable, prefix + "_full_description"};
  item.LocalizedAscencionHowToGet = {ItemCatalogue::kTextTable, prefix + "_how_to_get"};
}

// A hat's jumps: 1 at least; at most what the flying transcendence gives, practically endless,
// so the cards that add one more never run the count past its range.
constexpr int kMostJumps = 99999;
// Armour is a percentage the mage's stats hold to 90 at most.
constexpr float kMostArmor = 90;

// A number as the file would have it: whole numbers without a fraction.
std::string Shown(double v) {
  // Armour 95 shows as 95 rather than 95.0, while 90.5 goes through the JSON writer and keeps its
  // fraction. The size limit keeps the cast within the range of long long.
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  return json(v).dump();
}

// An icon names one of the game's sprites, or the card would show nothing.
void CheckIcon(Reader& r, const std::string& icon) {
  if (!content::IsSpriteName(icon))
    r.Fail("icon", "names \"" + icon + "\", a sprite the game does not have");
}

std::string Where(const char* list, size_t index) {
  return std::string(list) + "[" + std::to_string(index) + "]";
}

// The caller says it (the scene logs it, the program prints it): once.
ItemCatalogueLoad Failure(std::string line) {
  ItemCatalogueLoad out;
  out.error = std::move(line);
  return out;
}

}  // namespace

const Item* ItemCatalogue::Find(int item_id) const {
  // A plain scan in file order, cards before staffs and hats. Parsing refuses repeated ids, so
  // there is one match at most.
  for (const Item& item : items)
    if (item.item_id == item_id) return &item;
  return nullptr;
}

// Sets the shop's field for each item that has one and skips the rest. The shop receives pointers
// into this catalogue, so the catalogue must live as long as the shop uses them.
void ItemCatalogue::FillShop(ShopManager& shop) const {
  for (const Item& item : items)
    if (auto field = ShopManager::CardField(item.item_id)) shop.*field = &item;
}

ItemCatalogueLoad ParseItemCatalogue(std::string_view json_text, std::string_view origin_view,
                                     const ShotTemplateLookup& shots) {
  const std::string origin(origin_view);
  json doc;
  try {
    doc = json::parse(json_text);
  } catch (const json::parse_error& e) {
    return Failure(origin + ": not valid JSON (" + e.what() + ")");
  }
  if (!doc.is_object()) return Failure(origin + ": the top level is not an object");
  // Later code indexes these three lists without asking again. The contains test must come first,
  // because indexing a missing key in a non-const document would add a null entry.
  for (const char* list : {"cards", "staffs", "hats"})
    if (!doc.contains(list) || !doc[list].is_array())
      return Failure(origin + ": \"" + list + "\" is missing or not a list");

  auto catalogue = std::make_unique<ItemCatalogue>();
  // Shared by cards, staffs and hats, so an id is unique across the whole file and not just within
  // its list.
  std::set<int> ids;
  // Cards by id with the equivalence each names, resolved once every card is read.
  std::map<int, Item*> cards;
  // File order, which the map by id loses; the encyclopedia needs it.
  std::vector<const Item*> card_order;
  std::vector<std::tuple<Item*, int, std::string>> equivalences;

  const json& card_list = doc["cards"];
  for (size_t i = 0; i < card_list.size(); ++i) {
    const json& record = card_list[i];
    if (!record.is_object())
      return Failure(origin + ": " + Where("cards", i) + " is not an object");
    Reader r(origin, Where("cards", i), record);
    auto id = r.Int("id");
    auto name = r.Text("name");
    auto rarity = r.Int("rarity");
    auto icon = r.Text("icon");
    auto display = r.Bool("display");
    // Must come before the values are used: a failed read leaves its optional empty, and the
    // checks below dereference them all.
    if (!r.error().empty()) return Failure(r.error());
    const Band* band = BandOf(*id);
    // The id fixes the rarity, and the file must agree: id 25 lies in the band 20 to 36, so rarity
    // 1 passes and rarity 2 is reported.
    if (!band)
      r.Fail("id", "is " + std::to_string(*id) + ", outside the card ranges");
    else if (*rarity != band->rarity)
      r.Fail("rarity", "is " + std::to_string(*rarity) + ", but id " + std::to_string(*id) +
                           " is a card of rarity " + std::to_string(band->rarity));
    if (!ids.insert(*id).second) r.Fail("id", std::to_string(*id) + " is used twice");
    CheckIcon(r, *icon);
    if (!r.error().empty()) return Failure(r.error());

    Item& item = catalogue->items.emplace_back();
    item.item_id = *id;
    item.item_name = *name;
    item.rarity = *rarity;
    item.item_icon = *icon;
    item.item_equivalence.display = *display;
    SetTexts(item);
    // These addresses are kept while more items are added, so the items container must not move
    // its elements as it grows.
    cards[*id] = &item;
    card_order.push_back(&item);

    if (r.Has("equivalence")) {
      const json& eq = record["equivalence"];
      if (!eq.is_object())
        return Failure(origin + ": " + Where("cards", i) + " \"equivalence\" is not an object");
      Reader e(origin, Where("cards", i) + ".equivalence", eq);
      auto target = e.Int("item");
      auto quantity = e.Int("quantity");
      if (!e.error().empty()) return Failure(e.error());
      if (*quantity < 1)
        return Failure(origin + ": " + Where("cards", i) + ".equivalence \"quantity\" is below 1");
      item.item_equivalence.has_equivalence = true;
      item.item_equivalence.quantity = *quantity;
      // Only noted here, since the target may be a card further down the list.
      equivalences.emplace_back(&item, *target, Where("cards", i));
    }
  }
  // With ids outside the bands and repeats already refused, this leaves exactly one card for each
  // id in the bands.
  for (const Band& b : kBands)
    for (int id = b.first; id <= b.last; ++id)
      if (!cards.count(id))
        return Failure(origin + ": the card of id " + std::to_string(id) + " is missing");
  for (auto& [item, target, where] : equivalences) {
    auto it = cards.find(target);
    if (it == cards.end())
      return Failure(origin + ": " + where + ".equivalence \"item\" " + std::to_string(target) +
                     " is not a card");
    item->item_equivalence.item = it->second;
  }

  // Staffs and hats: ids of their own, prices, and the stats each one gives.
  auto read_kit = [&](const char* list, size_t needed, bool staff) -> std::optional<std::string> {
    // Returns the error line, or nothing when the whole list was read. The group is filled only at
    // the end, after every record has passed.
    const json& records = doc[list];
    if (records.size() < needed)
      return origin + ": \"" + list + "\" has " + std::to_string(records.size()) +
             " entries, the game needs " + std::to_string(needed);
    ItemGroup& group = staff ? catalogue->staffs : catalogue->hats;
    std::vector<const Item*> members;
    for (size_t i = 0; i < records.size(); ++i) {
      const json& record = records[i];
      if (!record.is_object()) return origin + ": " + Where(list, i) + " is not an object";
      Reader r(origin, Where(list, i), record);
      auto id = r.Int("id");
      auto name = r.Text("name");
      auto icon = r.Text("icon");
      auto price = r.Int("price");
      std::optional<float> attack_speed, armor, speed;
      std::optional<int> jumps;
      std::optional<std::string> shot;
      if (staff) {
        attack_speed = r.Number("attackSpeed");
        shot = r.Text("projectile");
      } else {
        jumps = r.Int("jumpNumber");
        armor = r.Number("armor");
        speed = r.Number("speed");
      }
      // Past this point the values read for this kind are present. Those of the other kind stay
      // empty, which is why each check below tests staff before dereferencing.
      if (!r.error().empty()) return r.error();
      if (BandOf(*id)) r.Fail("id", std::to_string(*id) + " is a card id");
      if (!ids.insert(*id).second) r.Fail("id", std::to_string(*id) + " is used twice");
      if (*price < 0) r.Fail("price", "is below 0");
      // Only the first entry is bound to price 0; later ones may be free too.
      if (i == 0 && *price != 0) r.Fail("price", "of the first entry is not 0 (it must be free)");
      if (staff && *attack_speed <= 0) r.Fail("attackSpeed", "is not above 0");
      if (!staff && (*jumps < 1 || *jumps > kMostJumps))
        r.Fail("jumpNumber",
               "is " + std::to_string(*jumps) + ", outside 1 to " + std::to_string(kMostJumps));
      if (!staff && (*armor < 0 || *armor > kMostArmor))
        r.Fail("armor", "is " + Shown(*armor) + ", outside 0 to " +
                            std::to_string(static_cast<int>(kMostArmor)) +
                            " (the mage's armour never passes 90)");
      if (!staff && *speed <= 0) r.Fail("speed", "is not above 0");
      CheckIcon(r, *icon);
      GameObject* shot_template = nullptr;
      // The template is looked up only for a record that is fine so far. Without a lookup function
      // the first staff already fails, so no catalogue can be loaded without one.
      if (staff && r.error().empty()) {
        shot_template = shots ? shots(*shot) : nullptr;
        if (!shot_template)
          r.Fail("projectile", "names \"" + *shot + "\", a template the scene does not have");
      }
      if (!r.error().empty()) return r.error();

      Item& item = catalogue->items.emplace_back();
      item.item_id = *id;
      item.item_name = *name;
      item.item_icon = *icon;
      item.price = *price;
      item.item_equivalence.display = false;
      if (staff) {
        item.attackSpeed = *attack_speed;
        item.projectile = shot_template;
      } else {
        item.jumpNumber = *jumps;
        item.armor = *armor;
        item.speed = *speed;
      }
      SetTexts(item);
      members.push_back(&item);
    }
    group.Populate(std::move(members));
    return std::nullopt;
  };
  if (auto error = read_kit("staffs", kStaffsNeeded, true)) return Failure(*error);
  if (auto error = read_kit("hats", kHatsNeeded, false)) return Failure(*error);

  // The encyclopedia lists the cards by rarity, each rarity in authored order.
  std::vector<const Item*> listed = card_order;
  // The stable sort keeps file order within a rarity: cards A, B, C of rarities 1, 0, 1 are listed
  // as B, A, C. Rising rarity is what gives the encyclopedia a single title per rarity.
  std::stable_sort(listed.begin(), listed.end(),
                   [&](const Item* a, const Item* b) { return a->rarity < b->rarity; });
  catalogue->encyclopedia.Populate(std::move(listed));

  ItemCatalogueLoad out;
  // Moving the owning pointer leaves the catalogue itself where it is, so the pointers in its
  // groups and equivalences stay valid.
  out.catalogue = std::move(catalogue);
  return out;
}

ItemCatalogueLoad LoadItemCatalogue(const std::filesystem::path& file,
                                    const ShotTemplateLookup& shots) {
  std::string text, reason;
  // Tested before reading so that a folder gets its own message.
  if (files::FolderExists(file)) return Failure(file.string() + ": is a folder, not a file");
  if (!files::ReadFile(file, text, &reason))
    return Failure(file.string() + ": cannot be read (" + reason + ")");
  // The path serves as the origin, so every parse error starts with the file it came from.
  return ParseItemCatalogue(text, file.string(), shots);
}

ItemCatalogueLoad LoadDefaultItemCatalogue(const ShotTemplateLookup& shots) {
  return LoadItemCatalogue(files::GameDataPath("items.json"), shots);
}

}  // namespace sw

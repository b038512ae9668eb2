// The item catalogue: every record's texts in every language and its icon, the groups in the
// order the game relies on, and a clear failure for every kind of bad data.
#include <nlohmann/json.hpp>

#include "platform/render/sprite_bank.h"
#include "shop_fixture.h"

namespace sw::test {
namespace {

using nlohmann::json;

// Checks the real item data loaded through the ShopTest fixture, then feeds the parser damaged
// copies of it. The text tests walk the catalogue once per language; TextEntries gives the four
// entries of an item, and the language picked by SelectLanguage applies to the lookups that follow
// it. The group test builds its own scene so that it can record which projectile templates are
// asked for and in what order. The bad-data test parses one good text and gives each case a new
// copy to damage, so no case affects the next.
std::vector<std::string> TextEntries(const Item& item) {
  return {item.LocalizedName.entry, item.LocalizedDescription.entry,
          item.LocalizedFullDescription.entry, item.LocalizedAscencionHowToGet.entry};
}

TEST_F(ShopTest, EveryItemHasEveryTextInEveryLanguageAndAnIcon) {
  Load();
  // A plain sum of the three groups: adding an item to the data means changing it here and in the
  // group lengths checked further down.
  ASSERT_EQ(catalogue->items.size(), 71u + 7u + 6u);  // cards, staffs, hats
  const auto& languages = Localization::Languages();
  ASSERT_EQ(languages.size(), 3u);
  for (int lang = 0; lang < static_cast<int>(languages.size()); ++lang) {
    ASSERT_TRUE(Localization::SelectLanguage(lang));
    for (const Item& item : catalogue->items)
      for (const std::string& entry : TextEntries(item)) {
        // Presence and content are checked apart, because an entry that is there may still hold
        // nothing to show.
        EXPECT_TRUE(Localization::HasText(ItemCatalogue::kTextTable, entry))
            << languages[static_cast<size_t>(lang)].code << " " << entry;
        EXPECT_FALSE(Localization::GetText(ItemCatalogue::kTextTable, entry).empty()) << entry;
      }
    // No item's text fields lead to these entries, so the loop above does not reach them and they
    // are listed by hand.
    for (const char* entry : {"reroll_cost", "reroll_free", "rarity_common", "rarity_rare",
                              "rarity_epic", "rarity_transcendent"})
      EXPECT_TRUE(Localization::HasText(ItemCatalogue::kTextTable, entry)) << entry;
  }
  // The loop leaves the last language selected. item_name has to equal the English name, so
  // English is selected again before the comparison.
  ASSERT_TRUE(Localization::SelectLanguage("en"));
  for (const Item& item : catalogue->items)
    EXPECT_EQ(item.item_name, item.LocalizedName.GetLocalizedString()) << item.item_id;

  // Find gives an index once the bank is generated: 0 is a valid sprite and a negative result
  // means there is none.
  SpriteBank bank;
  bank.Generate();
  for (const Item& item : catalogue->items)
    EXPECT_GE(bank.Find(item.item_icon), 0) << item.item_id << " " << item.item_icon;
}

// The longest texts the boxes hold, found by looking at the shop, the popup, the panel and the
// encyclopedia in each language: a card's name wraps only between words (of 14 characters at
// most), its description fills four lines of the card, a transcendence's one line of the panel,
// a long text three lines of an encyclopedia entry.
TEST_F(ShopTest, EveryTextFitsItsBox) {
  Load();
  // Counts the characters since the last space and keeps the highest count. The best is updated at
  // each character, so a last word with no space after it counts too: "Heart Crystal" runs to 5,
  // restarts, runs to 7 and gives 7.
  auto longest_word = [](const std::string& text) {
    size_t best = 0, run = 0;
    for (unsigned char ch : text) {
      if (ch == ' ') {
        run = 0;
      } else if ((ch & 0xC0) != 0x80) {  // count characters, not UTF-8 bytes
        best = std::max(best, ++run);
      }
    }
    return best;
  };
  // Counts characters with the spaces included. Bytes of the form 10xxxxxx continue a character
  // and are skipped, so a letter stored as C3 A9 counts once.
  auto length = [](const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
      return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
  };
  for (const Language& language : Localization::Languages()) {
    ASSERT_TRUE(Localization::SelectLanguage(language.code));
    for (const Item& item : catalogue->items) {
      const std::string name = item.LocalizedName.GetLocalizedString();
      const std::string where = language.code + " " + std::to_string(item.item_id);
      EXPECT_LE(longest_word(name), 14u) << where << " " << name;
      EXPECT_LE(length(name), 26u) << where << " " << name;
      // Rarity 3 is the transcendence band, which has the wider limit. Staffs and hats pass
      // through the same check and get their limit from their own rarity.
      EXPECT_LE(length(item.LocalizedDescription.GetLocalizedString()), item.rarity < 3 ? 56u : 64u)
          << where;
      EXPECT_LE(length(item.LocalizedFullDescription.GetLocalizedString()), 200u) << where;
      EXPECT_LE(length(item.LocalizedAscencionHowToGet.GetLocalizedString()), 200u) << where;
    }
  }
}

TEST_F(ShopTest, TheGroupsAndTheCardTable) {
  std::vector<std::string> asked;
  engine->RegisterScene("Catalogue", [&](Scene& s) {
    auto load = LoadDefaultItemCatalogue([&](const std::string& name) {
      asked.push_back(name);
      return s.CreateTemplate(name);
    });
    ASSERT_TRUE(load.ok()) << load.error;
    catalogue = std::move(load.catalogue);
  });
  engine->LoadScene("Catalogue");
  // Seven requests for seven staffs. A repeated name is asked for again, so the first name also
  // comes last. The names are lookup keys, so their mixed spelling has to match the data exactly.
  EXPECT_EQ(asked, (std::vector<std::string>{"projetctile_normal", "projetctile_homing",
                                             "projetctile_triple", "projectile_explosive",
                                             "thunder_projectile", "projectile_pierce",
                                             "projetctile_normal"}));
  ASSERT_EQ(catalogue->staffs.Length(), 7);
  ASSERT_EQ(catalogue->hats.Length(), 6);
  EXPECT_EQ(catalogue->staffs[0]->price, 0);
  EXPECT_EQ(catalogue->hats[0]->price, 0);
  for (const Item* staff : catalogue->staffs) {
    EXPECT_NE(staff->projectile, nullptr);
    EXPECT_GT(staff->attackSpeed, 0);
  }
  for (const Item* hat : catalogue->hats) EXPECT_GE(hat->jumpNumber, 1);

  // The encyclopedia holds the 71 cards without staffs or hats. Comparing neighbours proves the
  // whole order, and equal rarities may stand side by side.
  ASSERT_EQ(catalogue->encyclopedia.Length(), 71);
  for (int i = 1; i < catalogue->encyclopedia.Length(); ++i)
    EXPECT_LE(catalogue->encyclopedia[i - 1]->rarity, catalogue->encyclopedia[i]->rarity);

  ShopManager table;
  catalogue->FillShop(table);
  for (int id = 0; id <= 90; ++id) {
    // The card ids form four bands with gaps between them: 10 + 17 + 13 + 31 = 71 cards. An id in
    // a gap, such as 10 or 53, must have no field.
    const bool card = id <= 9 || (id >= 20 && id <= 36) || (id >= 40 && id <= 52) || id >= 60;
    auto field = ShopManager::CardField(id);
    // CardField gives a pointer to a member of ShopManager, null for an id in a gap. The check is
    // fatal so that a card id without a field never reaches the reads below.
    ASSERT_EQ(field != nullptr, card) << id;
    if (!card) continue;
    ASSERT_NE(table.*field, nullptr) << id;
    EXPECT_EQ((table.*field)->item_id, id);
    // The gaps let simple thresholds name the band: 33 is below 40 and gives 1, 45 gives 2, 77
    // gives 3.
    EXPECT_EQ((table.*field)->rarity, id < 10 ? 0 : id < 40 ? 1 : id < 60 ? 2 : 3);
  }
  const ItemEquivalence& eq = catalogue->Find(40)->item_equivalence;
  EXPECT_TRUE(eq.has_equivalence);
  // Compares addresses: the equivalence has to point at the catalogue's own record of card 4.
  EXPECT_EQ(eq.item, catalogue->Find(4));
  EXPECT_EQ(eq.quantity, 4);
  EXPECT_FALSE(catalogue->Find(41)->item_equivalence.has_equivalence);
}

TEST_F(ShopTest, BadCatalogueDataFailsWithOneClearLine) {
  std::string text;
  ASSERT_TRUE(files::ReadFile(files::GameDataPath("items.json"), text));
  const json good = json::parse(text);
  int errors = 0;
  Log::SetEcho(false);
  // The sink holds a reference to the local counter, so it must be removed before the test
  // returns. The checks from here on are EXPECTs, which let the test run on to that removal; a
  // failing ASSERT would skip it.
  const int sink =
      Log::AddSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
  GameObject* any_template = nullptr;
  engine->RegisterScene("Bad", [&](Scene& s) { any_template = s.CreateTemplate("shot"); });
  engine->LoadScene("Bad");
  // Each name except "nope" finds the same template, so a projectile can fail only in the case
  // that asks for it.
  auto lookup = [&](const std::string& name) { return name == "nope" ? nullptr : any_template; };

  // damage edits the copy, and each fragment in says must appear in the error. The number in
  // "cards[5]" is a position in the array, not an item id.
  struct Case {
    const char* name;
    std::function<void(json&)> damage;
    std::vector<std::string> says;
  } cases[] = {
      {"no icon",
       [](json& j) { j["cards"][5].erase("icon"); },
       {"cards[5]", "\"icon\" is missing"}},
      {"rarity off its band",
       [](json& j) { j["cards"][0]["rarity"] = 1; },
       {"cards[0]", "\"rarity\""}},
      {"a card missing",
       [](json& j) {
         auto& c = j["cards"];
         for (size_t i = 0; i < c.size(); ++i)
           if (c[i]["id"] == 33) c.erase(i);
       },
       {"the card of id 33 is missing"}},
      {"unknown equivalent",
       [](json& j) { j["cards"][12]["equivalence"]["item"] = 11; },
       {"cards[12]", "\"item\" 11 is not a card"}},
      {"unknown shot",
       [](json& j) { j["staffs"][2]["projectile"] = "nope"; },
       {"staffs[2]", "\"projectile\"", "nope"}},
      {"staff with a card id",
       [](json& j) { j["staffs"][1]["id"] = 45; },
       {"staffs[1]", "is a card id"}},
      {"first hat not free", [](json& j) { j["hats"][0]["price"] = 5; }, {"hats[0]", "\"price\""}},
      {"too few staffs",
       [](json& j) {
         // The higher index goes first. Erasing 5 first would leave entries 0 to 5, and erase(6)
         // would then throw.
         j["staffs"].erase(6);
         j["staffs"].erase(5);
       },
       {"\"staffs\" has 5 entries"}},
      {"text for a number",
       [](json& j) { j["hats"][2]["speed"] = "fast"; },
       {"hats[2]", "\"speed\" is not a number"}},
      {"no hats", [](json& j) { j.erase("hats"); }, {"\"hats\" is missing"}},
      // The values the game would take without a word otherwise.
      {"card icon of no sprite",
       [](json& j) { j["cards"][3]["icon"] = "item_999"; },
       {"cards[3]", "\"icon\" names \"item_999\", a sprite the game does not have"}},
      {"hat icon of no sprite",
       [](json& j) { j["hats"][1]["icon"] = "crown"; },
       {"hats[1]", "\"icon\" names \"crown\""}},
      {"endless jumps",
       [](json& j) { j["hats"][2]["jumpNumber"] = 2000000000; },
       {"hats[2]", "\"jumpNumber\" is 2000000000, outside 1 to 99999"}},
      {"armour past 90",
       [](json& j) { j["hats"][1]["armor"] = 200; },
       {"hats[1]", "\"armor\" is 200, outside 0 to 90"}},
      {"negative armour",
       [](json& j) { j["hats"][1]["armor"] = -5; },
       {"hats[1]", "\"armor\" is -5"}},
      {"speed past a 32-bit real",
       [](json& j) { j["hats"][3]["speed"] = 1e300; },
       {"hats[3]", "\"speed\" is 1e+300, more than a 32-bit real holds"}},
  };
  for (const Case& c : cases) {
    json damaged = good;
    c.damage(damaged);
    errors = 0;
    // The damaged tree is turned back into text, so the parser does its whole job, from JSON text
    // to the checks on the values.
    auto load = ParseItemCatalogue(damaged.dump(), "data/items.json", lookup);
    EXPECT_FALSE(load.ok()) << c.name;
    EXPECT_EQ(errors, 0) << c.name;  // the caller reports it, once
    EXPECT_EQ(load.error.find('\n'), std::string::npos) << c.name;
    // rfind with position 0 can match only at the start, so this asks whether the error begins
    // with the source name.
    EXPECT_EQ(load.error.rfind("data/items.json: ", 0), 0u) << c.name << ": " << load.error;
    for (const std::string& part : c.says)
      EXPECT_NE(load.error.find(part), std::string::npos) << c.name << ": " << load.error;
  }

  errors = 0;
  auto broken = ParseItemCatalogue("{\"cards\": [", "data/items.json", lookup);
  EXPECT_FALSE(broken.ok());
  EXPECT_NE(broken.error.find("not valid JSON"), std::string::npos) << broken.error;
  auto missing = LoadItemCatalogue("no-such-folder/items.json", lookup);
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("no-such-folder/items.json: cannot be read"), std::string::npos)
      << missing.error;
  // A folder bearing the file's name has to give its own message, different from that of a missing
  // path. It lies in the data folder of the test, which TearDown removes.
  const std::filesystem::path folder = files::DataFolder() / "items.json";
  std::filesystem::create_directories(folder);
  EXPECT_EQ(LoadItemCatalogue(folder, lookup).error, folder.string() + ": is a folder, not a file");
  EXPECT_EQ(errors, 0);
  // The undamaged text passes with the same lookup, which shows that the failures above come from
  // the damage and not from the shared template.
  EXPECT_TRUE(ParseItemCatalogue(good.dump(), "data/items.json", lookup).ok());
  Log::RemoveSink(sink);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace sw::test

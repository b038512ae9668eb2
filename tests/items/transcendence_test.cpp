// Transcendences: each one reachable by buying cards, granted once, announced by its panel,
// with its card in the inventory and its unlock flag written.
#include <algorithm>

#include "platform/render/sprite_renderer.h"
#include "shop_fixture.h"

namespace sw::test {
namespace {

// Channels run from 0 to 1, so 235 of 255 is about 0.92 and 4 of 255 about 0.016.
constexpr Color kGold{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kWhite{1, 1, 1, 1}, kMagenta{1, 0, 1, 1};
constexpr Color kCyan{0, 1, 1, 1}, kBlue{0, 0, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

// One row of the table: the flag's name as it is announced, the matching member of the stats, the
// id of the transcendence's card, the purchases in order, and the colour of the panel's title. The
// flag also names the test, so it must be unique and use only letters, digits and underscores.
struct Path {
  const char* flag;
  bool PlayerStats::*member;
  int card;
  std::vector<int> buys;
  Color title;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Path.
// Without it, a failure would print the row as raw bytes.
void PrintTo(const Path& p, std::ostream* os) {
  *os << p.flag;
}

// Each row starts from fresh stats and is checked only after its last purchase. It shows that the
// purchases are enough, not that each of them is needed. The buys may mix items: thundergod takes
// item 47 three times and then item 31 once.
const Path kPaths[] = {
    {"thundergod", &PlayerStats::thundergod, 60, {47, 47, 47, 31}, kGold},
    {"vampire", &PlayerStats::vampire, 61, {46, 46, 46, 46}, kRed},
    {"ram_destroyer", &PlayerStats::ram_destroyer, 62, {44, 44, 44, 28}, kGreen},
    {"bloody_mage", &PlayerStats::bloody_mage, 63, {52, 52, 52}, kRed},
    {"anti_air", &PlayerStats::anti_air, 64, {42, 42, 42, 35}, kWhite},
    {"flying", &PlayerStats::flying, 65, {21, 21, 21, 21}, kGreen},
    {"colossus", &PlayerStats::colossus, 66, {40, 40, 40, 24, 24}, kGold},
    {"gnome", &PlayerStats::gnome, 67, {34, 34, 34, 34, 34}, kMagenta},
    {"hoarder", &PlayerStats::hoarder, 68, {32, 32, 32, 32, 32}, kWhite},
    {"protector", &PlayerStats::protector, 69, {49, 49, 49}, kGold},
    {"sadistic", &PlayerStats::sadistic, 70, {7, 7, 7, 7, 7, 7}, kRed},
    {"marksman", &PlayerStats::marksman, 71, {8, 8, 8, 8, 8, 8}, kWhite},
    {"dealer", &PlayerStats::dealer, 72, {48, 48, 48, 48, 48}, kWhite},
    {"blessed", &PlayerStats::blessed, 73, {30, 30, 30, 30, 30, 30}, kGreen},
    {"white_dwarf", &PlayerStats::white_dwarf, 74, {25, 25, 25, 25, 25}, kWhite},
    {"burning_man", &PlayerStats::burning_man, 75, {45, 45, 45}, kRed},
    {"exorcist", &PlayerStats::exorcist, 76, {6, 6, 6, 6, 6, 6}, kCyan},
    {"comet", &PlayerStats::comet, 77, {2, 2, 2, 2, 2}, kGold},
    {"streamer", &PlayerStats::streamer, 78, {23, 23, 23, 23}, kBlue},
    {"pacman", &PlayerStats::pacman, 79, {9, 9, 9, 9, 9, 9, 9}, kGold},
    {"absorbent", &PlayerStats::absorbent, 80, {20}, kWhite},
    {"plague_spreader", &PlayerStats::plague_spreader, 81, {26, 26, 26, 26, 26}, kGreen},
    {"speculator", &PlayerStats::speculator, 82, {33, 33, 33, 33}, kGold},
    {"bunker", &PlayerStats::bunker, 83, {50, 50, 50}, kGrey},
    {"desperate", &PlayerStats::desperate, 84, {5, 5, 5, 5, 5}, kRed},
    {"enchanter", &PlayerStats::enchanter, 85, {41, 41, 41, 41}, kCyan},
    {"avenger", &PlayerStats::avenger, 86, {36, 36, 36, 36, 36}, kGold},
    {"nerd", &PlayerStats::nerd, 87, {51, 51, 51, 51}, kGrey},
    {"tryhard", &PlayerStats::tryhard, 88, {29, 29, 29, 29, 29, 29, 29, 29, 29, 29}, kRed},
    {"bulldozer", &PlayerStats::bulldozer, 89, {22, 22, 22, 22}, kGold},
    {"freezer", &PlayerStats::freezer, 90, {43, 43, 43}, kCyan},
};

class EveryTranscendence : public ShopTest, public ::testing::WithParamInterface<Path> {};

// The flag and the panel are searched for among all that were granted, so a row still passes if
// its purchases also reach another transcendence.
TEST_P(EveryTranscendence, IsReachedByBuyingCards) {
  const Path& path = GetParam();
  Load();
  for (int id : path.buys) BuyItem(id);
  // The member pointer from the row picks the flag to read, so one test body serves every row.
  EXPECT_TRUE(stats->*path.member);
  EXPECT_NE(std::find(granted.begin(), granted.end(), path.flag), granted.end());
  EXPECT_TRUE(Unlocked(path.card));
  // The row never buys this card itself, so the single copy must have come from the grant.
  EXPECT_EQ(shop->GetItemQuantity(catalogue->Find(path.card)), 1);
  auto panels = Panels();
  // Compares the panel's own fields and also the text it shows, so a panel that holds the right
  // card but was not drawn from it would fail.
  const bool announced = std::any_of(panels.begin(), panels.end(), [&](Transcendence* t) {
    return t->item_card == catalogue->Find(path.card) && t->title_color == path.title &&
           t->title_name->color == path.title &&
           t->title_name->text == catalogue->Find(path.card)->LocalizedName.GetLocalizedString();
  });
  EXPECT_TRUE(announced);
  // Nothing has pressed the panel's button, so it must still be up.
  EXPECT_TRUE(Transcendence::OnScreen);
}

// Uses the flag as the suffix of the test's name, so a single row can be run by filter, for
// example the one ending in /vampire.
INSTANTIATE_TEST_SUITE_P(Items, EveryTranscendence, ::testing::ValuesIn(kPaths),
                         [](const auto& p) { return std::string(p.param.flag); });

// Checking after every purchase pins the threshold from both sides: the flag must stay off for
// purchases 1 to 9 and come on at the tenth.
TEST_F(ShopTest, TheTenthStormCloudCallsTheGodOfThunder) {
  Load();
  for (int i = 1; i <= 10; ++i) {
    BuyItem(31);
    EXPECT_EQ(stats->thundergod, i == 10) << i;
  }
  EXPECT_EQ(granted, std::vector<std::string>{"thundergod"});
}

// The stat is written directly and item 9 is bought only to make the game check it. Going from 20
// to 0 and then to 30 reaches the threshold a second time, which must not add another grant, panel
// or card.
TEST_F(ShopTest, AFlagIsGrantedOnlyOnce) {
  Load();
  stats->thunder_projs = 20;
  BuyItem(9);
  ASSERT_TRUE(stats->thundergod);
  stats->thunder_projs = 0;
  BuyItem(9);
  stats->thunder_projs = 30;
  BuyItem(9);
  EXPECT_EQ(granted, std::vector<std::string>{"thundergod"});
  EXPECT_EQ(Panels().size(), 1u);
  EXPECT_EQ(shop->GetItemQuantity(catalogue->Find(60)), 1);
}

TEST_F(ShopTest, VampireSetsLifeStealToExactlyHalf) {
  Load();
  // Two different starting values must end on the same number, which a fixed bonus could not do.
  // Comparing exactly is fine because 0.5 has an exact binary form.
  for (float before : {0.33f, 0.45f}) {
    // The flag is cleared by hand because a flag that is already set is not granted again, and the
    // second value would then go untested.
    stats->vampire = false;
    stats->life_steal = before;
    BuyItem(27);
    EXPECT_TRUE(stats->vampire) << before;
    EXPECT_EQ(stats->life_steal, 0.5f) << before;
  }
}

TEST_F(ShopTest, SoulLevelSixMakesAnExorcist) {
  Load();
  struct Case {
    int level_before;
    // The false case must come first, since nothing clears the flag between the two purchases.
    bool exorcist;
  } cases[] = {{4, false}, {5, true}};
  for (const Case& c : cases) {
    stats->soul_orb_level = c.level_before;
    BuyItem(6);
    EXPECT_EQ(stats->exorcist, c.exorcist) << "soul level " << stats->soul_orb_level;
  }
}

// One purchase grants both: item 52 completes the wound level, and the critical chance set
// beforehand is noticed by the same check. The order of the grants is also the order of the
// panels, so panels[0] is bloody_mage and panels[1] is marksman.
TEST_F(ShopTest, TwoThresholdsOpenTwoPanelsAndPlayWaitsForBoth) {
  Load();
  stats->critical_chance = 30;  // reached without a purchase: granted at the next one
  stats->wound_lvl = 2;
  BuyItem(52);
  EXPECT_EQ(granted, (std::vector<std::string>{"bloody_mage", "marksman"}));
  auto panels = Panels();
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_TRUE(shop->HasItem(catalogue->Find(63)));
  EXPECT_TRUE(shop->HasItem(catalogue->Find(71)));
  EXPECT_TRUE(Unlocked(63) && Unlocked(71));
  EXPECT_EQ(panels[0]->title_color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(panels[0]->title_font, "serif-condensed-bold");
  EXPECT_EQ(panels[0]->title_name->font, "serif-condensed-bold");
  EXPECT_EQ(panels[1]->title_color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(panels[1]->title_font, "mono");
  // The later panel is on top and holds the selection; continuing it keeps play paused.
  EXPECT_EQ(events->currentSelectedGameObject(), panels[1]->button->gameObject());
  // Turning the volume up by hand and finding it at 0 a frame later shows that the music is kept
  // silent while a panel is open, not just muted once on opening.
  wave->music_source->volume = 0.7f;
  Frames(1);
  EXPECT_EQ(wave->music_source->volume, 0);
  panels[1]->button->onClick.Invoke();
  Frames(1);
  EXPECT_EQ(Panels().size(), 1u);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Transcendence::OnScreen);
  // With the upper panel gone, the selection must move to the remaining one, or a player without a
  // pointer could not continue.
  EXPECT_EQ(events->currentSelectedGameObject(), panels[0]->button->gameObject());
  panels[0]->button->onClick.Invoke();
  Frames(1);
  EXPECT_TRUE(Panels().empty());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Transcendence::OnScreen);
  EXPECT_EQ(wave->music_source->volume, 1);  // no options screen: full volume
}

// Most counters are set high in advance so that a single purchase of each item is enough, and then
// the one-off effects are checked together.
TEST_F(ShopTest, OneTimeChangesOfTheTranscendences) {
  Load();
  GameObject* hat = engine->scene()->CreateObject("Hat");
  stats->player_hat = hat->AddComponent<SpriteRenderer>();
  GameObject* beam = engine->scene()->CreateObject("Beam");
  // Starts inactive, so finding it active at the end proves that the purchase switched it on.
  beam->SetActive(false);
  stats->streamer_beam = beam;
  stats->jump_number = 4;
  stats->shrink_lvl = 4;
  stats->atk_speed_stacks = 7;
  stats->hp_stacks = 14;
  stats->rage_lvl = 4;
  stats->charge_stacks = 4;
  shop->rare_chance = 55;
  stats->max_hp = 120;
  stats->hp = 30;
  stats->proj_size = 1;
  controller->atk_speed_before = 0.5f;
  for (int id : {21, 34, 3, 4, 36, 25, 30}) BuyItem(id);
  EXPECT_EQ(stats->jump_number, 99999);
  EXPECT_EQ(stats->player_hat->color, (Color{1, 0, 0, 1}));
  EXPECT_TRUE(beam->activeSelf());
  // The order counts here: doubling first and adding 10 afterwards would give 250. Health, which
  // was 30, is expected to be filled to the new maximum.
  EXPECT_FLOAT_EQ(stats->max_hp, 260);  // (120 + 10) doubled
  EXPECT_FLOAT_EQ(stats->hp, 260);
  EXPECT_FLOAT_EQ(stats->transform().localScale().x, 0.9f * 2);
  EXPECT_EQ(stats->revive_count, 1);
  EXPECT_EQ(stats->revive_cd, 5);
  // The size grows from 1 to 1.2 and then loses 35 percent of that: 1.2 - 0.42 = 0.78.
  EXPECT_FLOAT_EQ(stats->proj_size, 1.2f - 1.2f * 0.35f);
  EXPECT_FLOAT_EQ(shop->normal_chance, 60 - 5 - 5);
  EXPECT_FLOAT_EQ(shop->epic_chance, 15);
}

}  // namespace
}  // namespace sw::test

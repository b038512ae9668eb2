// What a purchase does: the effect table, the inventory credit, the unlock flag of the card shown,
// the hat that may double a purchase and the nerd's free common card.
#include "shop_fixture.h"

namespace sw::test {
namespace {

// Puts the player's stats at known values, buys a card and compares what changed. A purchase goes
// through the fixture's BuyItem, or through an opened shop whose first card is given the wanted
// item before Buy is called. Stats last from one purchase to the next within a test, so cases
// either reset what they read or build on the rows before them. The later tests follow the
// inventory credit, the unlock flag and the number of times the shop closes, which counts the
// applications of a purchase.
TEST_F(ShopTest, TomeAmplifiesSpeedCards) {
  Load();
  struct Case {
    float tome, speed_after;
  } cases[] = {{0, 1.2f}, {0.35f, 1.27f}};
  for (const Case& c : cases) {
    stats->speed = 1;
    stats->speed_stacks = 0;
    stats->tome_lvl = c.tome;
    BuyItem(0);
    EXPECT_FLOAT_EQ(stats->speed, c.speed_after) << c.tome;
    EXPECT_EQ(stats->speed_stacks, 1);
  }
}

TEST_F(ShopTest, HealthCardsRaiseTheMaximumAndHealWithinIt) {
  Load();
  // The card adds the same amount to the maximum and to the health, and the tome scales both: card
  // 4 gives 10, or 10 * 1.35 = 13.5 at tome 0.35, so 30 of 100 becomes 43.5 of 113.5. The rows
  // that start at full health need the maximum raised before the healing, or the old limit would
  // swallow it.
  struct Case {
    int id;
    float tome, hp, max_hp;
    float hp_after, max_after;
    int stacks;
  } cases[] = {
      {4, 0, 100, 100, 110, 110, 1},         {4, 0, 30, 100, 40, 110, 1},
      {4, 0.35f, 30, 100, 43.5f, 113.5f, 1}, {24, 0, 100, 100, 120, 120, 2},
      {24, 0, 95, 100, 115, 120, 2},         {40, 0, 100, 100, 140, 140, 4},
      {40, 0, 130, 130, 170, 170, 4},        {40, 0, 10, 100, 50, 140, 4},
  };
  for (const Case& c : cases) {
    stats->hp = c.hp;
    stats->max_hp = c.max_hp;
    stats->tome_lvl = c.tome;
    stats->hp_stacks = 0;
    BuyItem(c.id);
    EXPECT_FLOAT_EQ(stats->max_hp, c.max_after) << c.id << " at " << c.hp;
    EXPECT_FLOAT_EQ(stats->hp, c.hp_after) << c.id << " at " << c.hp;
    EXPECT_LE(stats->hp, stats->max_hp);
    EXPECT_EQ(stats->hp_stacks, c.stacks);
  }
}

TEST_F(ShopTest, IntervalCardsStartFromTheStoredInterval) {
  Load();
  struct Case {
    int id;
    float after;
    int stacks;
  } cases[] = {{3, 0.5f - 0.5f * 0.12f, 1}, {23, 0.5f - 0.5f * 0.24f, 2}};
  // Both cuts are taken from the stored 0.5: 12 percent leaves 0.44 and 24 percent leaves 0.38.
  // Starting from the live 0.3 would make the temporary speed-up permanent.
  for (const Case& c : cases) {
    controller->atk_speed_before = 0.5f;
    stats->atk_speed = 0.3f;  // sped up for standing still
    stats->atk_speed_stacks = 0;
    BuyItem(c.id);
    EXPECT_FLOAT_EQ(stats->atk_speed, c.after) << c.id;
    // The stored interval must change along with the live one, or the bonus would be lost when the
    // stored value is put back.
    EXPECT_FLOAT_EQ(controller->atk_speed_before, c.after) << c.id;
    EXPECT_EQ(stats->atk_speed_stacks, c.stacks);
  }
}

TEST_F(ShopTest, EffectTableRows) {
  Load();
  // The rows run in order on the same stats, and some start where an earlier one ended: 29 from
  // the damage of 1, 42 from 35, 44 from 28, 46 from 27 and 47 from 31. The tome, card 51, stands
  // near the end because it would scale the amounts of cards bought after it. Moving a row means
  // checking its before value.
  struct Case {
    int id;
    std::function<float()> read;
    float before, after;
  } cases[] = {
      {1, [&] { return stats->atk_damage; }, 1, 2},
      {2, [&] { return stats->jump_force; }, 1, 1.3f},
      {5, [&] { return stats->hp; }, 20, 100},
      {6, [&] { return float(stats->soul_orb_level); }, 0, 1},
      {7, [&] { return stats->armor; }, 0, 4},
      {8, [&] { return stats->critical_chance; }, 0, 5},
      {9, [&] { return float(stats->proj_hits); }, 1, 2},
      {20, [&] { return stats->i_window; }, 0.5f, 0.6f},
      {21, [&] { return float(stats->jump_number); }, 1, 2},
      {22, [&] { return stats->speed; }, 1, 1.4f},
      {25, [&] { return stats->proj_size; }, 1, 1.2f},
      {26, [&] { return stats->hp_regen; }, 0, 1},
      {27, [&] { return stats->life_steal; }, 0, 0.03f},
      {28, [&] { return stats->proj_fragments; }, 0, 2},
      {29, [&] { return stats->atk_damage; }, 2, 4},
      {30, [&] { return shop->normal_chance; }, 60, 55},
      {31, [&] { return float(stats->thunder_projs); }, 0, 2},
      {32, [&] { return float(stats->healing_orb_lvl); }, 0, 5},
      {33, [&] { return stats->critical_multiplier; }, 2, 2.5f},
      {34, [&] { return stats->transform().localScale().y; }, 1, 0.9f},
      {35, [&] { return float(stats->friction_lvl); }, 0, 1},
      {36, [&] { return float(stats->rage_lvl); }, 0, 1},
      {42, [&] { return float(stats->friction_lvl); }, 1, 4},
      {43, [&] { return float(stats->cold_lvl); }, 0, 1},
      {44, [&] { return stats->proj_fragments; }, 2, 8},
      {45, [&] { return stats->body_damage; }, 0, 20},
      {46, [&] { return stats->life_steal; }, 0.03f, 0.12f},
      {47, [&] { return float(stats->thunder_projs); }, 2, 8},
      {48, [&] { return float(stats->cards_plus); }, 0, 1},
      {49, [&] { return float(stats->shield_lvl); }, 0, 1},
      {50, [&] { return float(stats->focus_lvl); }, 0, 1},
      {51, [&] { return stats->tome_lvl; }, 0, 0.35f},
      {52, [&] { return float(stats->wound_lvl); }, 0, 1},
  };
  // Leaves room to heal, so that the row of card 5 has something to show.
  stats->hp = 20;
  stats->jump_number = 1;  // the hat worn gives its own
  // Starts inactive, so finding it active after the loop proves that a purchase switched it on.
  GameObject* overheat = engine->scene()->CreateObject("Overheat");
  overheat->SetActive(false);
  stats->overheat = overheat;
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(c.read(), c.before) << "before " << c.id;
    ItemScript* card = OpenShop().front();
    card->SetCard(catalogue->Find(c.id));
    // Set again for each card, so a 0 afterwards can only come from this purchase.
    controller->thunder_cooldown = 8;
    card->Buy();
    EXPECT_FLOAT_EQ(c.read(), c.after) << "after " << c.id;
    // The next bolt falls at once.
    EXPECT_EQ(controller->thunder_cooldown, c.id == 31 || c.id == 47 ? 0 : 8) << c.id;
    Frames(1);
    if (c.id == 30) {
      EXPECT_FLOAT_EQ(shop->rare_chance, 35);
    }
    EXPECT_TRUE(Unlocked(c.id)) << c.id;
  }
  EXPECT_TRUE(overheat->activeSelf());
  // Card 34 shrinks the width together with the height its row reads.
  EXPECT_FLOAT_EQ(stats->transform().localScale().x, 0.9f);
}

TEST_F(ShopTest, EveryWispIsNumberedByTheNewCount) {
  Load();
  for (int i = 0; i < 3; ++i) BuyItem(41);
  auto wisps = engine->scene()->FindObjectsOfType<WilloWsip>();
  ASSERT_EQ(wisps.size(), 3u);
  // Numbers start at 1: the level is raised before the wisp takes its number.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(wisps[static_cast<size_t>(i)]->willo_number, i + 1);
  EXPECT_EQ(stats->willo_lvl, 3);
}

TEST_F(ShopTest, EquivalentItemsAreCreditedInsteadOfTheCard) {
  Load();
  BuyItem(22);  // counts as two of card 0
  // The credit goes to card 0, so the strip holds one card for both purchases, and its count goes
  // from 2 to 3.
  EXPECT_EQ(shop->GetItemQuantity(catalogue->Find(0)), 2);
  EXPECT_FALSE(shop->HasItem(catalogue->Find(22)));
  EXPECT_FLOAT_EQ(stats->speed, 1.4f);  // its own effect, not card 0's
  BuyItem(0);
  EXPECT_EQ(shop->GetItemQuantity(catalogue->Find(0)), 3);
  ASSERT_EQ(ui_.card_manager->cards.size(), 1u);
  EXPECT_EQ(ui_.card_manager->cards.begin()->second->quantity->text, "3");
}

TEST_F(ShopTest, APickIsReportedOnceWithTheShownCard) {
  Load();
  auto cards = OpenShop();
  // Read before buying, while the card still shows the item that must be reported.
  const int id = cards[1]->item_->item_id;
  cards[1]->Buy();
  EXPECT_EQ(picked, std::vector<int>{id});
  EXPECT_EQ(closings, 1);
  EXPECT_TRUE(Unlocked(id));
}

// The first seed whose first draw in [0, 100) is (or is not) below 20.
uint64_t SeedWithLuck(bool lucky) {
  // About one seed in five is lucky, so the search ends after a few tries. It leaves the generator
  // reseeded and one draw further, so callers must seed again with the result.
  for (uint64_t seed = 1;; ++seed) {
    Random::Seed(seed);
    if ((Random::Range(0, 100) < 20) == lucky) return seed;
  }
}

TEST_F(ShopTest, DoubleBudgetHatMayApplyAPurchaseTwice) {
  Load();
  stats->hat = 4;
  for (bool lucky : {false, true}) {
    stats->jump_number = 1;
    closings = 0;
    auto cards = OpenShop();
    cards.front()->SetCard(catalogue->Find(21));
    // Seeded after the shop has opened, because filling it draws from the same generator. The
    // hat's chance has to be the first draw of the purchase for the chosen seed to decide it.
    Random::Seed(SeedWithLuck(lucky));
    cards.front()->Buy();
    // Card 21 adds one jump: 1 becomes 2, or 3 when applied twice, and each application closes the
    // shop once.
    EXPECT_EQ(stats->jump_number, lucky ? 3 : 2);
    EXPECT_EQ(closings, lucky ? 2 : 1);
    Frames(1);
  }
}

TEST_F(ShopTest, NerdWithTheDoubleHatAppliesThreeItemsAllUnlockingTheShownCard) {
  Load();
  stats->hat = 4;
  stats->nerd = true;
  stats->jump_number = 1;
  auto cards = OpenShop();
  cards.front()->SetCard(catalogue->Find(21));
  Random::Seed(SeedWithLuck(true));
  cards.front()->Buy();
  // The hat doubles only the bought card. The nerd's free card is the third application, yet the
  // pick is reported once.
  EXPECT_EQ(stats->jump_number, 3);
  EXPECT_EQ(closings, 3);  // three applications, each closing the shop
  EXPECT_EQ(picked, std::vector<int>{21});
  EXPECT_TRUE(Unlocked(21));
  for (int common = 0; common <= 9; ++common)
    EXPECT_FALSE(Unlocked(common)) << "the free card writes the shown card's flag";
  int commons = 0;
  // Card 21 has rarity 1, so only the free card can add to this sum.
  for (auto& [item, count] : shop->GetItens()) commons += item->rarity == 0 ? count : 0;
  EXPECT_EQ(commons, 1);
}

TEST_F(ShopTest, ThePurchaseThatGrantsNerdAlreadyGetsItsFreeCard) {
  Load();
  stats->tome_lvl = 1.0f;
  // The card raises the tome from 1 to 1.35 and nerd is granted during the same purchase. The
  // second closing is the free card, so the grant must come before the check for it.
  BuyItem(51);
  ASSERT_TRUE(stats->nerd);
  EXPECT_EQ(closings, 2);
  int commons = 0;
  for (auto& [item, count] : shop->GetItens()) commons += item->rarity == 0 ? count : 0;
  EXPECT_EQ(commons, 1);
}

}  // namespace
}  // namespace sw::test

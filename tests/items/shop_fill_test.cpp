// Filling the shop: how many cards, their rows and links, the rarity draw and its forced epic
// shops, and what the run report hears.
#include <algorithm>
#include <set>

#include "shop_fixture.h"

namespace sw::test {
namespace {

// Opens shops through the ShopTest fixture and judges them by the ids sent to
// RunEvents::ShopFilled, which the fixture appends to fillings, one list per filling. The tests
// steer the draw with the wave number, the hat, the extra cards and the shop's chances. Random
// results are checked by band, by distinct ids or by counts over many fillings, helped by a fixed
// seed. AllIn also holds for an empty list.
bool AllIn(const std::vector<int>& ids, int first, int last) {
  return std::all_of(ids.begin(), ids.end(), [&](int id) { return id >= first && id <= last; });
}

TEST_F(ShopTest, CardCountFollowsExtraCardsUpToNine) {
  Load();
  // Three cards plus the extra ones, stopped at nine: 6 gives exactly 9, and 20 still gives 9.
  struct Case {
    int cards_plus, cards;
  } cases[] = {{0, 3}, {2, 5}, {6, 9}, {20, 9}};
  for (const Case& c : cases) {
    stats->cards_plus = c.cards_plus;
    auto cards = OpenShop();
    EXPECT_EQ(cards.size(), static_cast<size_t>(c.cards)) << c.cards_plus;
    ASSERT_NE(Reroll(), nullptr);
    // Fatal because the loop below indexes the reported ids by card position; the two lists must
    // agree in length as well as order.
    ASSERT_EQ(fillings.back().size(), static_cast<size_t>(c.cards));
    for (size_t i = 0; i < cards.size(); ++i)
      EXPECT_EQ(cards[i]->item_->item_id, fillings.back()[i]) << "card order " << i;
    EXPECT_TRUE(ShopManager::OnScreen);
    EXPECT_TRUE(ui_.shop_panel->activeSelf());
  }
}

TEST_F(ShopTest, RowsOfFiveAndTheRerollCardLinks) {
  Load();
  // With 6 cards the reroll card links up to 6 - 5 = 1, with 9 to 4. Five cards expect no link,
  // although 5 - 5 would name card 0.
  struct Case {
    int cards_plus;
    int up_of_reroll;  // index of the card above the reroll card, -1 for none
  } cases[] = {{0, -1}, {2, -1}, {3, 1}, {6, 4}};
  for (const Case& c : cases) {
    stats->cards_plus = c.cards_plus;
    auto cards = OpenShop();
    const int n = static_cast<int>(cards.size());
    ui::Button* reroll = Reroll()->Btn.get();
    ASSERT_NE(reroll, nullptr);
    EXPECT_EQ(reroll->navigation.selectOnLeft.get(), cards.back()->button.get());
    EXPECT_EQ(cards.back()->button->navigation.selectOnRight.get(), reroll);
    ui::Selectable* up = reroll->navigation.selectOnUp.get();
    EXPECT_EQ(
        up, c.up_of_reroll < 0 ? nullptr : cards[static_cast<size_t>(c.up_of_reroll)]->button.get())
        << n << " cards";
    for (int i = 0; i < n; ++i) {
      auto& nav = cards[static_cast<size_t>(i)]->button->navigation;
      if (i > 0) {
        EXPECT_EQ(nav.selectOnLeft.get(), cards[static_cast<size_t>(i - 1)]->button.get());
      }
      // Links between rows go both ways: card 7 leads up to card 2, and card 2 leads down to card
      // 7.
      if (i >= 5) {
        EXPECT_EQ(nav.selectOnUp.get(), cards[static_cast<size_t>(i - 5)]->button.get());
        EXPECT_EQ(cards[static_cast<size_t>(i - 5)]->button->navigation.selectOnDown.get(),
                  cards[static_cast<size_t>(i)]->button.get());
      }
    }
    EXPECT_EQ(events->currentSelectedGameObject(), cards.front()->gameObject());
  }
}

TEST_F(ShopTest, ForcedEpicShopsAlsoAfterARerollUnlessTheFixedRollHat) {
  Load();
  stats->cards_plus = 6;
  stats->dealer = true;  // free rerolls
  struct Case {
    int next_wave;
    int hat;
    bool all_epic;
  } cases[] = {{2, 0, true},  {6, 0, true},   {11, 0, true}, {16, 0, true},
               {96, 0, true}, {101, 0, true}, {6, 3, false}, {101, 3, false}};
  for (const Case& c : cases) {
    wave->wave_number = c.next_wave;
    stats->hat = c.hat;
    // Cleared so that exactly two lists follow, one from opening the shop and one from the reroll.
    fillings.clear();
    OpenShop();
    Reroll()->RefreshShop();
    Frames(1);
    ASSERT_EQ(fillings.size(), 2u);
    // The cases with hat 3 do not depend on luck: at the fixture's chances of 60 and 10 its fixed
    // roll of 80 draws rare cards, never epic ones.
    for (const auto& ids : fillings)
      EXPECT_EQ(AllIn(ids, 40, 52), c.all_epic) << "wave " << c.next_wave << " hat " << c.hat;
  }
}

TEST_F(ShopTest, OrdinaryWavesMixTheBands) {
  Load();
  stats->cards_plus = 6;
  std::set<int> bands;
  // Five waves, ten fillings each and nine cards a filling make 450 draws, ample for each band to
  // turn up.
  for (int wave_number : {3, 7, 12, 100, 102}) {
    wave->wave_number = wave_number;
    for (int i = 0; i < 10; ++i) {
      OpenShop();
      for (int id : fillings.back()) bands.insert(id < 10 ? 0 : id < 40 ? 1 : 2);
    }
  }
  EXPECT_EQ(bands, (std::set<int>{0, 1, 2}));
}

TEST_F(ShopTest, FixedRollHatDrawsFromTheBandOfEighty) {
  Load();
  stats->cards_plus = 6;
  stats->hat = 3;
  wave->wave_number = 11;  // would force epic cards without the hat
  // The epic floor is 100 minus the epic chance. With 79 and 19 it is 81, so 80 misses both
  // neighbouring bands by one; with 60 and 20 it is 80, and the floor itself counts as epic.
  struct Case {
    float normal, epic;
    int first, last;
  } cases[] = {
      {60, 10, 20, 36},  // 80 lies between the bands: rare
      {79, 19, 20, 36},
      {60, 20, 40, 52},  // 80 is exactly the epic floor: epic, and the filling completes
      {85, 10, 0, 9},    // 80 is common
  };
  for (const Case& c : cases) {
    shop->normal_chance = c.normal;
    shop->epic_chance = c.epic;
    auto cards = OpenShop();
    ASSERT_EQ(cards.size(), 9u) << c.normal << " " << c.epic;
    EXPECT_TRUE(AllIn(fillings.back(), c.first, c.last)) << c.normal << " " << c.epic;
  }
}

TEST_F(ShopTest, NoFillingRepeatsAnId) {
  Load();
  stats->cards_plus = 6;
  // Wave 2 is the tight one: it forces epic cards, so nine different ids must come from only 13.
  for (int wave_number : {2, 3, 4, 21}) {
    wave->wave_number = wave_number;
    for (int i = 0; i < 40; ++i) {
      OpenShop();
      const auto& ids = fillings.back();
      EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
      EXPECT_EQ(shop->last_picked, ids.back());
    }
  }
}

TEST_F(ShopTest, TheDrawRarelyRepeatsThePreviousCardAcrossFillings) {
  Load();
  stats->hat = 3;  // every card from the 17 rare ids
  int repeats = 0;
  for (int i = 0; i < 500; ++i) {
    // Read before StartShop, which replaces last_picked with the last id of the new filling.
    const int before = shop->last_picked;
    shop->StartShop();
    // The first pass is left out because no filling comes before it.
    if (i > 0 && fillings.back().front() == before) ++repeats;
    if (i % 50 == 0) Frames(1);
  }
  // One in 17 * 17 with the second draw; one in 17 (about 29 here) without it.
  EXPECT_LT(repeats, 10);
}

TEST_F(ShopTest, CardPickerKnowsOnlyTheShopBands) {
  Load();
  for (int id : {0, 9, 20, 36, 40, 52}) EXPECT_EQ(shop->CardPicker(id), catalogue->Find(id)) << id;
  // Mostly the edges of the gaps between bands. 60 and 90 are real cards of the catalogue, but
  // transcendences, which the shop does not offer.
  for (int id : {-1, 10, 19, 37, 39, 53, 60, 90, 100})
    EXPECT_EQ(shop->CardPicker(id), nullptr) << id;
}

TEST_F(ShopTest, CardsShowTheirItemColouredByRarity) {
  Load();
  struct Case {
    int id;
    Color frame, name;
  } cases[] = {{3, {1, 1, 1, 1}, {1, 1, 1, 1}},
               {25, {0, 1, 0, 1}, {0, 1, 0, 1}},
               {47, {1, 0, 1, 1}, {1, 235.0f / 255, 4.0f / 255, 1}}};
  for (const Case& c : cases) {
    shop->StartShop();
    // Cards come in creation order, so the last one belongs to the filling just made. Its item is
    // replaced before a frame runs, because Start reads it.
    ItemScript* card = Cards().back();
    card->item_ = catalogue->Find(c.id);
    Frames(1);  // its Start shows and colours the item
    EXPECT_EQ(card->item_name_ui->text, catalogue->Find(c.id)->LocalizedName.GetLocalizedString());
    EXPECT_EQ(card->item_icon_ui->sprite, "item_" + std::to_string(c.id));
    EXPECT_EQ(card->item_rarity_ui->color, c.frame) << c.id;
    EXPECT_EQ(card->item_name_ui->color, c.name) << c.id;
  }
}

TEST_F(ShopTest, CardsVanishWhenTheShopCloses) {
  Load();
  auto cards = OpenShop();
  ASSERT_FALSE(cards.empty());
  cards.front()->Buy();
  Frames(1);
  EXPECT_FALSE(ShopManager::OnScreen);
  EXPECT_FALSE(ui_.shop_panel->activeSelf());
  EXPECT_FALSE(wave->shop_audio->activeSelf());
  // Hidden with the panel is not gone: no card or reroll card stays in the scene.
  int left = 0;
  for (const auto& g : engine->scene()->objects()) left += g->CompareTag("ShopCard");
  EXPECT_EQ(left, 0);
  // The next filling removes the old cards and reroll card through their tag.
  OpenShop();
  Frames(1);
  // Three again, not six: nothing of the first filling is left among the live cards.
  EXPECT_EQ(Cards().size(), 3u);
  int rerolls = 0;
  for (GameObject* g : engine->scene()->FindGameObjectsWithTag("ShopCard"))
    rerolls += g->GetComponent<RerollCard>() != nullptr;
  EXPECT_EQ(rerolls, 1);
}

}  // namespace
}  // namespace sw::test

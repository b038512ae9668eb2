// The reroll card: paid with soul orbs or free, and the paid card that runs out.
#include "shop_fixture.h"

namespace sw::test {
namespace {

using Core::Management::SaveManager;

// Opens the shop with a known number of soul orbs, uses the reroll card and checks the price, the
// stored balance and the new filling. RefreshShop charges at once, while the tests run a frame
// before they look at the new cards.
TEST_F(ShopTest, APaidRerollTakesFiveSoulOrbsAndStoresTheRest) {
  Load();
  progression->soul_orbs = 7;
  OpenShop();
  RerollCard* reroll = Reroll();
  EXPECT_TRUE(reroll->Btn->interactable);
  EXPECT_EQ(reroll->card_desc->text, "Reroll for 5");
  EXPECT_TRUE(reroll->IsInteractable());
  reroll->RefreshShop();
  EXPECT_EQ(progression->soul_orbs, 2);
  EXPECT_EQ(SaveManager::GetValue("soul_orbs", -1), 2);
  Frames(1);
  ASSERT_EQ(fillings.size(), 2u);
  EXPECT_EQ(Cards().size(), 3u);
  RerollCard* next = Reroll();
  // The refill builds a new reroll card, and the 2 orbs left do not cover its price of 5, so it
  // starts disabled.
  ASSERT_NE(next, reroll);
  EXPECT_FALSE(next->Btn->interactable);
  EXPECT_FALSE(next->IsInteractable());
}

TEST_F(ShopTest, FreeRerolls) {
  Load();
  struct Case {
    const char* name;
    bool dealer;
    int hat;
  } cases[] = {{"dealer", true, 0}, {"hat 5", false, 5}};
  for (const Case& c : cases) {
    stats->dealer = c.dealer;
    stats->hat = c.hat;
    // Fewer than the price, so the button can work only because the reroll is free.
    progression->soul_orbs = 3;
    fillings.clear();
    OpenShop();
    RerollCard* reroll = Reroll();
    EXPECT_EQ(reroll->card_desc->text, "Reroll for free") << c.name;
    EXPECT_EQ(reroll->soul_img->color.a, 0) << c.name;
    EXPECT_TRUE(reroll->Btn->interactable) << c.name;
    reroll->RefreshShop();
    Frames(1);
    EXPECT_EQ(fillings.size(), 2u) << c.name;
    EXPECT_EQ(progression->soul_orbs, 3) << c.name;
    // The default of -1 comes back, which shows that a free reroll stores no balance.
    EXPECT_EQ(SaveManager::GetValue("soul_orbs", -1), -1) << c.name;
  }
}

TEST_F(ShopTest, ARerollThatRunsOutLeavesTheNavigation) {
  Load();
  progression->soul_orbs = 5;
  // Six cards put the reroll card in the second row, under card 1.
  stats->cards_plus = 3;
  auto cards = OpenShop();
  RerollCard* reroll = Reroll();
  ui::Button* button = reroll->Btn.get();
  ASSERT_EQ(button->navigation.selectOnUp.get(), cards[1]->button.get());
  // Set by hand so that there is a link from above for the reroll to clear.
  cards[1]->button->navigation.selectOnDown = button;
  reroll->RefreshShop();
  // Checked before a frame runs: the emptied balance takes the card out of the navigation at once.
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(button->navigation.selectOnLeft.get(), nullptr);
  EXPECT_EQ(button->navigation.selectOnUp.get(), nullptr);
  EXPECT_EQ(cards.back()->button->navigation.selectOnRight.get(), nullptr);
  EXPECT_EQ(cards[1]->button->navigation.selectOnDown.get(), nullptr);
  Frames(1);
  EXPECT_EQ(fillings.size(), 2u);
  EXPECT_EQ(progression->soul_orbs, 0);
}

}  // namespace
}  // namespace sw::test

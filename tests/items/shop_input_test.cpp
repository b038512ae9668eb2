// Buying and rerolling with every kind of input: mouse, touch, keys and the gamepad alone.
#include "platform/ui/rect_transform.h"
#include "shop_fixture.h"

namespace sw::test {
namespace {

// Gives the middle of the object on screen: a rectangle at x 100 with width 40 gives 120. The
// object must have a RectTransform whose layout is already up to date.
Vec2 Centre(GameObject* g) {
  Rect r = g->GetComponent<ui::RectTransform>()->ScreenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// Keys and the gamepad ignore the position and buy the card selected on opening, card 0. Click and
// touch aim at cards 2 and 1, so buying the selected card by mistake would fail.
TEST_F(ShopTest, ACardIsBoughtWithEveryInput) {
  Load();
  struct Case {
    const char* name;
    int card;  // which card the input picks
    std::function<void(Vec2)> press;
  } cases[] = {
      {"enter", 0, [this](Vec2) { Key("enter"); }},
      {"space", 0, [this](Vec2) { Key("space"); }},
      {"south button", 0,
       [this](Vec2) {
         Devices::ConnectGamepad(1);
         Pad(GamepadButton::South);
       }},
      {"click", 2,
       [this](Vec2 at) {
         Frame([at] { Devices::MoveMouse(at); });
         Frame([] { Devices::SetMouseButton(MouseButton::Left, true); });
         Frame([] { Devices::SetMouseButton(MouseButton::Left, false); });
       }},
      {"touch", 1,
       [this](Vec2 at) {
         Frame([at] { Devices::TouchDown(7, at); });
         Frame([at] { Devices::TouchUp(7, at); });
       }},
  };
  for (const Case& c : cases) {
    picked.clear();
    auto cards = OpenShop();
    // The cards were only just created, so the layout is applied before their positions are read.
    ui::ApplyLayouts(*engine->scene(), Devices::screenSize());
    // The id is read before the press, because the purchase closes the shop and the card may not
    // survive it.
    const int id = cards[static_cast<size_t>(c.card)]->item_->item_id;
    c.press(Centre(cards[static_cast<size_t>(c.card)]->gameObject()));
    EXPECT_EQ(picked, std::vector<int>{id}) << c.name;
    EXPECT_FALSE(ShopManager::OnScreen) << c.name;
    // Releases everything and drops the gamepad, so each case has to work with its own device
    // alone.
    Devices::Reset();
  }
}

TEST_F(ShopTest, TheShopWorksWithAGamepadAlone) {
  Load();
  Devices::ConnectGamepad(1);
  progression->soul_orbs = 7;
  stats->cards_plus = 3;  // 6 cards: a row of five and one below
  auto cards = OpenShop();
  for (int i = 0; i < 4; ++i) Pad(GamepadButton::DpadRight);
  EXPECT_EQ(events->currentSelectedGameObject(), cards[4]->gameObject());
  Pad(GamepadButton::DpadDown);  // card 4 has nothing below it
  Pad(GamepadButton::DpadLeft);
  Pad(GamepadButton::DpadLeft);
  Pad(GamepadButton::DpadLeft);
  Pad(GamepadButton::DpadLeft);
  // Four steps left lead from card 4 back to card 0, and card 5 lies directly below that one. The
  // reroll card is to its right.
  Pad(GamepadButton::DpadDown);
  EXPECT_EQ(events->currentSelectedGameObject(), cards[5]->gameObject());
  Pad(GamepadButton::DpadRight);
  RerollCard* reroll = Reroll();
  EXPECT_EQ(events->currentSelectedGameObject(), reroll->gameObject());
  Pad(GamepadButton::South);
  EXPECT_EQ(fillings.size(), 2u);
  // The reroll took 5 of the 7 orbs.
  EXPECT_EQ(progression->soul_orbs, 2);
  // The reroll replaced the cards, so the old pointers are not used again.
  auto refilled = Cards();
  ASSERT_EQ(refilled.size(), 6u);
  EXPECT_EQ(events->currentSelectedGameObject(), refilled.front()->gameObject());
  Pad(GamepadButton::DpadRight);
  const int id = refilled[1]->item_->item_id;
  Pad(GamepadButton::South);
  EXPECT_EQ(picked, std::vector<int>{id});
}

}  // namespace
}  // namespace sw::test

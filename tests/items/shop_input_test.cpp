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
    ui::ApplyLayouts(*engine->scene(), Devices::screenSize());
    Settle(cards.front()->gameObject());
    const int id = cards[static_cast<size_t>(c.card)]->item_->item_id;
    c.press(Centre(cards[static_cast<size_t>(c.card)]->gameObject()));
    EXPECT_EQ(picked, std::vector<int>{id}) << c.name;
    EXPECT_FALSE(ShopManager::OnScreen) << c.name;
    Devices::Reset();
  }
}

// The shop opens in the frame the last enemy falls, while the player may be jumping or firing.
TEST_F(ShopTest, APressOfTheFightBuysAndRerollsNothing) {
  Load();
  Devices::ConnectGamepad(1);
  progression->soul_orbs = 10;
  // Opens the shop between this frame's poll and its interface, as the wave's end does.
  auto open_during = [this](std::function<void()> change) {
    const int hook = engine->AddHook(Engine::Phase::Input, [this] {
      if (!ShopManager::OnScreen) shop->StartShop();
    });
    Frame(std::move(change));
    engine->RemoveHook(hook);
  };
  struct Case {
    const char* name;
    std::function<void()> at_open;  // in the poll of the frame that opens the shop
    std::function<void()> after;    // a press soon after, and what ends it
  };
  const Case cases[] = {
      {"space pressed as the shop opens, held a second", [] { Devices::SetKey("space", true); },
       [this] {
         Frames(60);
         Frame([] { Devices::SetKey("space", false); });
       }},
      {"space pressed again at 0.1 s", [] {},
       [this] {
         Frames(5);
         Key("space");
       }},
      {"the south button at 0.2 s", [] {},
       [this] {
         Frames(11);
         Pad(GamepadButton::South);
       }},
      {"a click on the card at 0.2 s", [] {},
       [this] {
         Frames(11);
         Vec2 at = Centre(Cards().front()->gameObject());
         Frame([at] { Devices::MoveMouse(at); });
         Frame([] { Devices::SetMouseButton(MouseButton::Left, true); });
         Frame([] { Devices::SetMouseButton(MouseButton::Left, false); });
       }},
  };
  for (bool on_reroll : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (on_reroll ? " on the reroll card" : ""));
      fillings.clear();
      open_during(c.at_open);
      ASSERT_TRUE(ShopManager::OnScreen);
      ui::ApplyLayouts(*engine->scene(), Devices::screenSize());
      if (on_reroll) events->SetSelectedGameObject(Reroll()->gameObject());
      c.after();
      EXPECT_TRUE(picked.empty());
      EXPECT_EQ(fillings.size(), 1u);
      EXPECT_EQ(progression->soul_orbs, 10);
      EXPECT_TRUE(ShopManager::OnScreen);
      // Put away for the next case, as if another wave had been fought.
      ShopManager::OnScreen = false;
      ui_.shop_panel->SetActive(false);
      Frames(1);
    }
  }
  open_during([] {});
  // Once the shop has been up a moment, the same press buys.
  Settle(Cards().front()->gameObject());
  events->SetSelectedGameObject(Cards().front()->gameObject());
  Key("space");
  EXPECT_EQ(picked.size(), 1u);
  EXPECT_FALSE(ShopManager::OnScreen);
}

TEST_F(ShopTest, TheSouthButtonThatBuysATranscendenceDoesNotAlsoContinueIt) {
  Load();
  Devices::ConnectGamepad(1);
  stats->life_steal = 0.4f;  // the next purchase passes the vampire's mark
  auto cards = OpenShop();
  Settle(cards.front()->gameObject());
  Pad(GamepadButton::South);
  ASSERT_EQ(Panels().size(), 1u);
  Frames(5);
  Pad(GamepadButton::South);  // still jumping
  EXPECT_EQ(Panels().size(), 1u);
  EXPECT_TRUE(Transcendence::OnScreen);
  Settle(Panels().front()->button->gameObject());
  Pad(GamepadButton::South);
  Frames(1);
  EXPECT_TRUE(Panels().empty());
  EXPECT_FALSE(Transcendence::OnScreen);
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
  Pad(GamepadButton::DpadDown);
  EXPECT_EQ(events->currentSelectedGameObject(), cards[5]->gameObject());
  Pad(GamepadButton::DpadRight);
  Settle(cards.front()->gameObject());
  RerollCard* reroll = Reroll();
  EXPECT_EQ(events->currentSelectedGameObject(), reroll->gameObject());
  Pad(GamepadButton::South);
  EXPECT_EQ(fillings.size(), 2u);
  EXPECT_EQ(progression->soul_orbs, 2);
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

// The inventory: counts, the strip's one card per item, and the popup that follows the pointer
// (or sits over the card a gamepad selects in the shop).
#include "platform/ui/rect_transform.h"
#include "shop_fixture.h"

namespace sw::test {
namespace {

Vec2 Centre(GameObject* g) {
  Rect r = g->GetComponent<ui::RectTransform>()->ScreenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

TEST_F(ShopTest, OwningAnItemAgainUpdatesItsOneCard) {
  Load();
  const Item* renewal = catalogue->Find(5);
  shop->AddItem(renewal, 1);
  ASSERT_EQ(ui_.card_manager->cards.size(), 1u);
  Card* card = ui_.card_manager->cards.at(renewal).get();
  EXPECT_EQ(card->quantity->text, "1");
  EXPECT_EQ(card->icon->sprite, "item_5");
  shop->AddItem(renewal, 1);
  EXPECT_EQ(card->quantity->text, "2");
  shop->AddItem(renewal, 10);
  EXPECT_EQ(card->quantity->text, "12");
  EXPECT_EQ(ui_.card_manager->cards.size(), 1u);
  EXPECT_EQ(engine->scene()->FindObjectsOfType<Card>().size(), 1u);

  // An item without the display flag is owned but gets no card.
  const Item* staff = catalogue->staffs[1];
  ASSERT_FALSE(staff->item_equivalence.display);
  shop->AddItem(staff, 1);
  EXPECT_TRUE(shop->HasItem(staff));
  EXPECT_EQ(ui_.card_manager->cards.size(), 1u);
}

TEST_F(ShopTest, InventoryQueries) {
  Load();
  const Item* a = catalogue->Find(1);
  const Item* b = catalogue->Find(2);
  EXPECT_EQ(shop->GetItemQuantity(a), 0);
  EXPECT_FALSE(shop->HasItem(a));
  EXPECT_FALSE(shop->HasItemInQuantity(a, 0));
  shop->AddItem(a, 3);
  shop->AddItem(b, 1);
  EXPECT_TRUE(shop->HasItemInQuantity(a, 3));
  EXPECT_FALSE(shop->HasItemInQuantity(a, 4));
  shop->RemoveItem(a, 2);
  EXPECT_EQ(shop->GetItemQuantity(a), 1);
  shop->RemoveItem(a, 1);  // down to 0: no longer owned
  EXPECT_FALSE(shop->HasItem(a));
  shop->RemoveItem(a, 1);  // not owned: nothing happens
  shop->AddItem(a, 2);
  shop->RemoveItem([](const std::pair<const Item* const, int>& e) { return e.second >= 2; });
  ASSERT_EQ(shop->GetItens().size(), 1u);
  EXPECT_EQ(shop->GetItens().front().first, b);
}

TEST_F(ShopTest, PopupFollowsThePointerOverInventoryCards) {
  Load();
  shop->AddItem(catalogue->Find(4), 1);
  shop->AddItem(catalogue->Find(47), 1);
  Frames(1);
  ui::ApplyLayouts(*engine->scene(), Devices::screenSize());
  GameObject* first = ui_.card_manager->cards.at(catalogue->Find(4))->gameObject();
  GameObject* second = ui_.card_manager->cards.at(catalogue->Find(47))->gameObject();
  GameObject* popup = ui_.popup->gameObject();
  ui::Image* outline = first->GetComponent<ui::Image>();

  const Vec2 at = Centre(first);
  Frame([at] { Devices::MoveMouse(at); });
  Frames(1);
  ASSERT_TRUE(popup->activeSelf());
  EXPECT_EQ(ui_.popup->title_text->text, "Heart Crystal");
  EXPECT_EQ(ui_.popup->description_text->text, "+10 max health, heals 10.");
  EXPECT_EQ(outline->color, Card::kLitOutline);
  // The popup sits at the pointer, above it (the strip is at the bottom of the screen).
  Rect box = popup->GetComponent<ui::RectTransform>()->ScreenRect();
  EXPECT_NEAR(box.x, at.x, 1);
  EXPECT_NEAR(box.y + box.h, at.y, 1);

  Frame([] { Devices::MoveMouse({960, 500}); });
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(outline->color, Card::kRestOutline);

  const Vec2 other = Centre(second);
  Frame([other] { Devices::MoveMouse(other); });
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(ui_.popup->title_text->text, "Tempest");
}

TEST_F(ShopTest, AGamepadReachesTheInventoryFromTheShop) {
  Load();
  Devices::ConnectGamepad(1);
  shop->AddItem(catalogue->Find(8), 1);
  shop->AddItem(catalogue->Find(9), 1);
  auto cards = OpenShop();
  GameObject* owned = ui_.card_manager->cards.at(catalogue->Find(8))->gameObject();
  GameObject* popup = ui_.popup->gameObject();
  ASSERT_EQ(events->currentSelectedGameObject(), cards.front()->gameObject());

  Pad(GamepadButton::DpadDown);
  EXPECT_EQ(events->currentSelectedGameObject(), owned);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(ui_.popup->title_text->text, "Keen Eye");
  Frames(1);
  // Over the selected card, not at the (absent) pointer.
  Rect card = owned->GetComponent<ui::RectTransform>()->ScreenRect();
  Rect box = popup->GetComponent<ui::RectTransform>()->ScreenRect();
  EXPECT_NEAR(box.y + box.h, card.y, 1);

  Pad(GamepadButton::DpadRight);
  EXPECT_EQ(ui_.popup->title_text->text, "Ward Tip");
  Pad(GamepadButton::DpadUp);
  EXPECT_EQ(events->currentSelectedGameObject(), cards.front()->gameObject());
  EXPECT_FALSE(popup->activeSelf());

  // Once the shop is closed, the stick never lands on the strip.
  Settle(cards.front()->gameObject());
  Pad(GamepadButton::South);
  EXPECT_FALSE(ShopManager::OnScreen);
  EXPECT_FALSE(owned->GetComponent<ui::Selectable>()->enabled());
}

}  // namespace
}  // namespace sw::test

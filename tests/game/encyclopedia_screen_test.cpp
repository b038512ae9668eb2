/*
 * Drives the encyclopedia through simulated mouse, touch, keyboard and gamepad input and checks
 * what its list shows. The fixture's helpers look the window up by path on each call, so they work
 * on whatever scene was loaded last. A test loads the scene, opens the window from the start
 * screen and then reads titles, entries, focus or scroll offset. Saved unlocks are written before
 * loading, so the list is built with them in place.
 */
#include <gtest/gtest.h>

#include "game/screen_fixture.h"
#include "items/enc_card.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace sw::test {
namespace {

using Core::Management::SaveManager;

class EncyclopediaScreen : public ScreenTest {
 protected:
  GameObject* Screen() { return Ui("EncyclopediaScreen"); }
  GameObject* List() { return Ui("EncyclopediaScreen/Encyclopedia/Viewport/Content"); }
  ui::ScrollRect* Scroll() {
    return Ui("EncyclopediaScreen/Encyclopedia/Viewport")->GetComponent<ui::ScrollRect>();
  }
  // Needs a loaded scene with the start screen showing. A failed ASSERT here leaves only this
  // helper; the calling test goes on.
  void Open() {
    Click(Ui("StartScreen/encyclopedia"));
    Frames(2);
    ASSERT_TRUE(Screen()->activeSelf());
  }
  /// The texts of the list in order: titles as they read, entries by their name.
  std::vector<std::string> Titles() {
    // Titles and entries are siblings under the content object, so a child without an EncCard is
    // taken for a title.
    std::vector<std::string> out;
    for (Transform* t : List()->transform().children())
      if (!t->gameObject()->GetComponent<EncCard>())
        out.push_back(t->gameObject()->GetComponentInChildren<ui::Text>(true)->text);
    return out;
  }
  EncCard* Entry(const std::string& name) {
    for (EncCard* c : List()->GetComponentsInChildren<EncCard>())
      if (c->_itemName->text == name) return c;
    return nullptr;
  }
  // Looks at the vertical extent only, with one pixel of slack at either edge for rounding. With a
  // view from 100 to 500, an entry from 99 to 180 counts as visible and one from 98 to 180
  // doesn't.
  bool InView(GameObject* g) {
    Rect v = Ui("EncyclopediaScreen/Encyclopedia/Viewport")
                 ->GetComponent<ui::RectTransform>()
                 ->ScreenRect();
    Rect r = g->GetComponent<ui::RectTransform>()->ScreenRect();
    return r.y >= v.y - 1 && r.y + r.h <= v.y + v.h + 1;
  }
};

TEST_F(EncyclopediaScreen, ListsEveryCardByRarityWithTranscendentOnesMaskedUntilObtained) {
  SaveManager::SetValue("i60_Unlocked", true);
  Load();
  Open();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Common", "Rare", "Epic", "Transcendent"}));
  EXPECT_EQ(List()->GetComponentsInChildren<EncCard>().size(), 71u);
  EXPECT_TRUE(Entry("Swift Boots"));
  EXPECT_TRUE(Entry("God of Thunder"));  // obtained once
  // Not obtained, so it's listed under the mask and can't be found by its name.
  EXPECT_FALSE(Entry("Vampire"));
  EXPECT_EQ(Entry("???")->_itemIcon->sprite, "icon_unknown");
  // The first entry holds the focus, so keys and the pad can walk the list.
  EXPECT_EQ(Selected()->GetComponent<EncCard>(), Entry("Swift Boots"));
}

TEST_F(EncyclopediaScreen, ScrollsByWheelDragKeysAndPad) {
  Load();
  Open();
  ui::ScrollRect* scroll = Scroll();
  // The offsets expected below need a long list; stopping here tells a short list from broken
  // scrolling.
  ASSERT_GT(scroll->MaxOffset(), 5000);
  Vec2 middle = ScreenCentre(Ui("EncyclopediaScreen/Encyclopedia/Viewport"));
  // The pointer goes over the list first, so the wheel has something under it to scroll. The
  // negative wheel step moves towards the end, which makes the offset grow.
  Frame([middle] { Devices::MoveMouse(middle); });
  Frame([] { Devices::AddMouseWheel({0, -3}); });
  Frames(1);
  const float wheeled = scroll->offset();
  EXPECT_GT(wheeled, 100);

  // A finger dragged up pulls the list up.
  Frame([middle] { Devices::TouchDown(1, middle); });
  // Five moves of 60 take the finger 300 up from the middle, and the release happens at that same
  // point. The check asks for more than 200 of it on top of what the wheel gave.
  for (int i = 1; i <= 5; ++i)
    Frame([middle, i] { Devices::TouchMove(1, middle - Vec2{0, 60.0f * i}); });
  Frame([middle] { Devices::TouchUp(1, middle - Vec2{0, 300}); });
  Frames(1);
  EXPECT_GT(scroll->offset(), wheeled + 200);

  // Keys step through the entries; the list keeps the one in focus in view.
  for (int i = 0; i < 30; ++i) Key("downArrow");
  GameObject* focused = Selected();
  // Guards the lines below against a null selection, and against focus that has left the list for
  // another control.
  ASSERT_TRUE(focused && focused->GetComponent<EncCard>());
  EXPECT_TRUE(InView(focused));
  const float by_keys = scroll->offset();
  EXPECT_GT(by_keys, 3000);
  Frame([] { Devices::ConnectGamepad(1); });
  for (int i = 0; i < 10; ++i) {
    // Press and release take a frame each, so the ten rounds are ten separate presses and not one
    // long hold.
    Frame([] { Devices::SetGamepadButton(GamepadButton::DpadUp, true); });
    Frame([] { Devices::SetGamepadButton(GamepadButton::DpadUp, false); });
  }
  EXPECT_LT(scroll->offset(), by_keys);
  EXPECT_TRUE(InView(Selected()));
}

TEST_F(EncyclopediaScreen, BackReturnsToTheStartScreen) {
  Load();
  Open();
  Frames(10);
  Frame([] { Devices::ConnectGamepad(1); });
  Frame([] { Devices::SetGamepadButton(GamepadButton::East, true); });
  Frame([] { Devices::SetGamepadButton(GamepadButton::East, false); });
  EXPECT_FALSE(Screen()->activeSelf());
  EXPECT_TRUE(Ui("StartScreen")->activeSelf());
  // Focus returns to the button that opened the window, so a player without a mouse carries on
  // from there.
  EXPECT_EQ(Selected()->name, "encyclopedia");
  // The close button does the same with the mouse.
  Press(Ui("StartScreen/encyclopedia"));
  Click(Ui("EncyclopediaScreen/Encyclopedia/Close"));
  EXPECT_FALSE(Screen()->activeSelf());
  EXPECT_TRUE(Ui("StartScreen")->activeSelf());
}

TEST_F(EncyclopediaScreen, FitsInEveryLanguage) {
  SaveManager::SetValue("i61_Unlocked", true);
  Load();
  Open();
  // The order matters: pt-BR comes last, so it's still selected when the pictures after the loop
  // are taken.
  for (const char* lang : {"en", "es", "pt-BR"}) {
    Localization::SelectLanguage(lang);
    Frames(1);
    ExpectTextsFit(lang);  // every entry, also those scrolled out of view
  }
  Picture("encyclopedia_pt-BR");
  // Stops 700 short of the end to bring the last section into the picture. The frame after it lets
  // the new offset take effect first.
  Scroll()->SetOffset(Scroll()->MaxOffset() - 700);
  Frames(1);
  Picture("encyclopedia_transcendent_pt-BR");
}

}  // namespace
}  // namespace sw::test

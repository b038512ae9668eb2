// Interface sounds of the better widgets, and the buttons that act on focus.
#include <gtest/gtest.h>

#include "interface/better_button.h"
#include "interface/better_dropdown.h"
#include "interface/better_slider.h"
#include "interface/better_toggle.h"
#include "interface/complementary_button.h"
#include "interface/select_button.h"
#include "interface_fixture.h"

namespace sw::test {
namespace {

using Core::BetterButton;

TEST_F(InterfaceTest, WithTheMouseNoSelectSoundAndOneClickSoundPerClickOrSubmit) {
  Load(false);
  auto* b = Make<BetterButton>("Play", {100, 100, 200, 80});
  auto* other = Make<BetterButton>("Other", {100, 300, 200, 80});
  Counter n;
  b->onClick.Add(&n, &Counter::Hit);
  ClearSounds();

  Click({150, 140});  // hover, press (selects), release
  Key("downArrow");   // keyboard focus moves are not the gamepad either
  EXPECT_EQ(Selected(), other->gameObject());
  EXPECT_EQ(Sounds("ButtonSelectSfx"), 0);
  EXPECT_EQ(Sounds("ButtonClickSfx"), 1);
  EXPECT_EQ(n.hits, 1);

  struct Case {
    const char* name;
    bool interactable;
    std::function<void()> act;
    int actions;  // added click actions
  };
  const Case cases[] = {
      {"right button", true,
       [&] {
         Click({150, 140}, MouseButton::Right);
       },
       0},
      {"middle button", true,
       [&] {
         Click({150, 140}, MouseButton::Middle);
       },
       0},
      {"not interactable", false,
       [&] {
         Click({150, 140});
       },
       0},
      {"submit", true, [&] { b->Select(), Key("enter"); }, 1},
      {"submit, not interactable", false, [&] { b->Select(), Key("enter"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b->interactable = c.interactable;
    ClearSounds();
    int before = n.hits;
    c.act();
    EXPECT_EQ(Sounds("ButtonClickSfx"), 1);  // always exactly one
    EXPECT_EQ(n.hits - before, c.actions);
  }
}

TEST_F(InterfaceTest, WithTheGamepadEveryFocusMovePlaysTheSelectSound) {
  Load(true);
  ASSERT_TRUE(InputManager::IsGamepad());
  auto* b = Make<BetterButton>("Button", {100, 100, 300, 60});
  auto* t = Make<Core::BetterToggle>("Toggle", {100, 200, 300, 60});
  auto* s = Make<Core::BetterSlider>("Slider", {100, 300, 300, 60});
  auto* d = Make<Core::BetterDropdown>("Dropdown", {100, 400, 300, 60});
  d->AddOptions({"a", "b"});
  b->Select();
  Frame();
  ClearSounds();
  for (ui::Selectable* want : std::initializer_list<ui::Selectable*>{t, s, d}) {
    Pad(GamepadButton::DpadDown);
    EXPECT_EQ(Selected(), want->gameObject());
  }
  EXPECT_EQ(Sounds("ButtonSelectSfx"), 3);
  Pad(GamepadButton::DpadUp);
  EXPECT_EQ(Sounds("ButtonSelectSfx"), 4);
  EXPECT_EQ(Sounds("ButtonClickSfx"), 0);
}

TEST_F(InterfaceTest, ComplementaryButtonActsOnGamepadFocusAndHandsItBackNextFrame) {
  Load(true);
  auto* main = Make<BetterButton>("Main", {100, 100, 300, 60});
  auto* toggle = Make<ui::Toggle>("Toggle", {600, 100, 300, 60});
  // Its links are part of the scene, so they are set before the button wakes.
  GameObject* cg = scene().CreateObject("Complementary", canvas);
  cg->SetActive(false);
  cg->AddComponent<ui::RectTransform>()->SetRect(100, 200, 300, 60);
  cg->AddComponent<ui::Image>();
  auto* comp = cg->AddComponent<Core::ComplementaryButton>();
  comp->navigation.mode = ui::Navigation::Mode::Explicit;
  comp->navigation.selectOnUp = main;
  cg->SetActive(true);
  main->navigation.mode = ui::Navigation::Mode::Explicit;
  main->navigation.selectOnDown = comp;
  Counter n;
  comp->onClick.Add(&n, &Counter::Hit);
  main->Select();
  Frame();
  ClearSounds();

  Frame({DeviceEvent::PadButton(GamepadButton::DpadDown, true)});
  EXPECT_EQ(Selected(), cg);  // still on it in the frame it was selected
  EXPECT_EQ(n.hits, 1);
  EXPECT_EQ(Sounds("ButtonClickSfx"), 0);
  EXPECT_EQ(Sounds("ButtonSelectSfx"), 1);
  Frame({DeviceEvent::PadButton(GamepadButton::DpadDown, false)});
  EXPECT_EQ(Selected(), main->gameObject());
  EXPECT_FALSE(comp->isSelected);
  Frames(3);
  EXPECT_EQ(n.hits, 1);

  // With the mouse the focus also goes back; the actions come from the click only.
  Click({200, 230});
  EXPECT_EQ(n.hits, 2);
  Frame();
  EXPECT_EQ(Selected(), main->gameObject());

  // An "up" neighbour that is not a button leaves nothing selected.
  GameObject* og = scene().CreateObject("Orphan", canvas);
  og->SetActive(false);
  og->AddComponent<ui::RectTransform>()->SetRect(600, 200, 300, 60);
  og->AddComponent<ui::Image>();
  auto* orphan = og->AddComponent<Core::ComplementaryButton>();
  orphan->navigation.mode = ui::Navigation::Mode::Explicit;
  orphan->navigation.selectOnUp = toggle;
  og->SetActive(true);
  EXPECT_FALSE(orphan->_mainButton);
  orphan->Select();
  Frames(2);
  EXPECT_EQ(Selected(), nullptr);
}

TEST_F(InterfaceTest, SelectButtonPicksOnFocusAndBuysOnGamepadSubmit) {
  Load(true);
  auto* buy = Make<BetterButton>("Buy", {600, 100, 300, 60});
  buy->gameObject()->SetTag("BuyUpgradeBtn");
  auto* first = Make<Core::SelectButton>("First", {100, 100, 300, 60});
  auto* second = Make<Core::SelectButton>("Second", {100, 200, 300, 60});
  Counter picks, buys;
  second->onClick.Add(&picks, &Counter::Hit);
  buy->onClick.Add(&buys, &Counter::Hit);
  first->Select();
  Frame();
  ClearSounds();

  Pad(GamepadButton::DpadDown);
  EXPECT_EQ(Selected(), second->gameObject());
  EXPECT_EQ(picks.hits, 1);  // focusing an entry picks it
  EXPECT_EQ(buys.hits, 0);
  Pad(GamepadButton::South);
  EXPECT_EQ(picks.hits, 2);
  EXPECT_EQ(buys.hits, 1);
  EXPECT_EQ(Sounds("ButtonClickSfx"), 2);  // its own and the buy button's

  // From the keyboard, confirming only picks.
  Key("enter");
  ASSERT_FALSE(InputManager::IsGamepad());
  EXPECT_EQ(picks.hits, 3);
  EXPECT_EQ(buys.hits, 1);
  // Not interactable: no pick, no buy (the click sound still plays).
  Pad(GamepadButton::DpadUp);
  Pad(GamepadButton::DpadDown);
  second->interactable = false;
  int p = picks.hits;
  Pad(GamepadButton::South);
  EXPECT_EQ(picks.hits, p);
  EXPECT_EQ(buys.hits, 1);
}

}  // namespace
}  // namespace sw::test

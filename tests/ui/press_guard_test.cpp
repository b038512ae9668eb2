// A guarded panel: presses that began before it came up, and presses of the game's own controls
// in its first moments, act on nothing in it.
#include "platform/ui/press_guard.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace sw::test {
namespace {

using ui::Button;

class PressGuardTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    panel = scene().CreateObject("Panel", MakeCanvas());
    panel->AddComponent<ui::RectTransform>()->SetRect(0, 0, 1920, 1080);
    guard = panel->AddComponent<ui::PressGuard>();
    button = Make<Button>(panel, "Button", {100, 100, 200, 100});
    button->onClick.Add(&clicks, &Counter::Hit);
    panel->SetActive(false);
  }
  void TearDown() override {
    ui::PressGuard::IsPlayControl = nullptr;
    UiTest::TearDown();
  }
  /// Shows the panel in the middle of a frame whose poll brings `events`, as the shop opens in
  /// the frame the last enemy falls.
  void ShowDuring(std::vector<DeviceEvent> events) {
    const int hook = engine.AddHook(Engine::Phase::Input, [this] {
      if (panel->activeSelf()) return;
      panel->SetActive(true);
      button->Select();
    });
    Frame(std::move(events));
    engine.RemoveHook(hook);
  }

  GameObject* panel = nullptr;
  ui::PressGuard* guard = nullptr;
  Button* button = nullptr;
  Counter clicks;
};

constexpr Vec2 kOnButton{200, 150};

TEST_F(PressGuardTest, PressesOfTheFightActOnNothingAndLaterOnesDo) {
  using E = DeviceEvent;
  const E pad = E::PadConnect(1);
  struct Case {
    const char* name;
    std::vector<E> at_show;  // the poll of the frame that shows the panel
    int frames;              // frames of 1/60 s before the press
    std::vector<E> press, release;
    int clicks;
  };
  const Case cases[] = {
      {"enter down in the frame that shows it",
       {E::Key("enter", true)},
       0,
       {},
       {E::Key("enter", false)},
       0},
      {"enter the frame after", {}, 0, {E::Key("enter", true)}, {E::Key("enter", false)}, 1},
      {"the south button held into it",
       {pad, E::PadButton(GamepadButton::South, true)},
       40,
       {},
       {E::PadButton(GamepadButton::South, false)},
       0},
      {"the south button (jump) at 0.1 s",
       {pad},
       5,
       {E::PadButton(GamepadButton::South, true)},
       {E::PadButton(GamepadButton::South, false)},
       0},
      {"the south button at 0.4 s",
       {pad},
       23,
       {E::PadButton(GamepadButton::South, true)},
       {E::PadButton(GamepadButton::South, false)},
       1},
      {"a click (shoot) begun at 0.2 s, let go at 0.7 s",
       {E::MouseMove(kOnButton)},
       11,
       {E::Mouse(MouseButton::Left, true)},
       {E::Mouse(MouseButton::Left, false)},
       0},
      {"a click at 0.5 s",
       {E::MouseMove(kOnButton)},
       30,
       {E::Mouse(MouseButton::Left, true)},
       {E::Mouse(MouseButton::Left, false)},
       1},
      {"a touch at 0.2 s", {}, 11, {E::TouchDown(3, kOnButton)}, {E::TouchUp(3, kOnButton)}, 0},
      {"a touch at 0.5 s", {}, 30, {E::TouchDown(3, kOnButton)}, {E::TouchUp(3, kOnButton)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.hits = 0;
    ShowDuring(c.at_show);
    Frames(c.frames);
    Frame(c.press);
    Frames(c.press.empty() ? 0 : 29);  // a long press: the guard is over when it ends
    Frame(c.release);
    Frames(1);
    EXPECT_EQ(clicks.hits, c.clicks);
    panel->SetActive(false);
    Frames(1);
  }
}

TEST_F(PressGuardTest, EnterWaitsTooWhenItIsBoundToPlay) {
  ShowDuring({});
  Frames(5);
  Key("enter");
  EXPECT_EQ(clicks.hits, 1);  // not a control of play: only the frame that showed it is held back

  ui::PressGuard::IsPlayControl = [](std::string_view c) {
    return std::optional<bool>(c == "<Keyboard>/enter");
  };
  panel->SetActive(false);
  ShowDuring({});
  Frames(5);
  Key("enter");
  EXPECT_EQ(clicks.hits, 1);
  EXPECT_FALSE(ui::PressGuard::Settled(button->gameObject()));
  Frames(20);
  EXPECT_TRUE(ui::PressGuard::Settled(button->gameObject()));
  Key("enter");
  EXPECT_EQ(clicks.hits, 2);
}

}  // namespace
}  // namespace sw::test

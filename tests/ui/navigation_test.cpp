// Directional focus moves: explicit links, automatic search, modes, repeat on real time.
#include <gtest/gtest.h>

#include "platform/core/false_restrict.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace sw::test {
namespace {

using ui::Button;
using ui::Navigation;

TEST_F(UiTest, ExplicitNavigationFollowsLinksAndIgnoresHiddenTargets) {
  GameObject* canvas = MakeCanvas();
  // Placed so that automatic search would pick other widgets than the links.
  Button* a = Make<Button>(canvas, "A", {100, 100, 100, 50});
  Button* b = Make<Button>(canvas, "B", {100, 200, 100, 50});
  Button* c = Make<Button>(canvas, "C", {900, 900, 100, 50});
  a->navigation.mode = Navigation::Mode::Explicit;
  // B lies straight below A and C far to the lower right, so the links cross the layout: down must
  // reach C, and right is tied to B.
  a->navigation.selectOnDown = c;
  a->navigation.selectOnRight = b;
  a->Select();

  Key("downArrow");
  EXPECT_EQ(Selected(), c->gameObject());
  // The last key moved the focus to C, so A has to be selected again before its missing up link
  // can be tried.
  a->Select();
  Key("upArrow");  // no link up: the focus stays
  EXPECT_EQ(Selected(), a->gameObject());
  b->gameObject()->SetActive(false);
  Key("rightArrow");  // linked, but hidden
  EXPECT_EQ(Selected(), a->gameObject());
}

TEST_F(UiTest, AutomaticNavigationPicksTheNearestInteractableWidgetAhead) {
  GameObject* canvas = MakeCanvas();
  //  tl  tm(off)  tr
  //  bl
  Button* tl = Make<Button>(canvas, "TL", {100, 100, 100, 50});
  Button* tm = Make<Button>(canvas, "TM", {300, 100, 100, 50});
  Button* tr = Make<Button>(canvas, "TR", {500, 100, 100, 50});
  Button* bl = Make<Button>(canvas, "BL", {100, 300, 100, 50});
  // TM stands between TL and TR in the same row, so a move right from TL has to pass over it.
  tm->interactable = false;

  struct Case {
    const char* name;
    Button* from;
    const char* key;
    Navigation::Mode mode;
    bool wrap;
    Button* want;
  };
  // Where the wanted widget equals the starting one, the focus must not move. In the wrapping case
  // nothing lies right of TR, so the move comes round to TL at the left end of its row.
  const Case cases[] = {
      {"right skips the non-interactable", tl, "rightArrow", Navigation::Mode::Automatic, false,
       tr},
      {"down", tl, "downArrow", Navigation::Mode::Automatic, false, bl},
      {"up from below", bl, "upArrow", Navigation::Mode::Automatic, false, tl},
      {"nothing ahead", tr, "rightArrow", Navigation::Mode::Automatic, false, tr},
      {"vertical mode ignores left/right", tl, "rightArrow", Navigation::Mode::Vertical, false, tl},
      {"horizontal wraps round", tr, "rightArrow", Navigation::Mode::Horizontal, true, tl},
      {"none never moves", tl, "downArrow", Navigation::Mode::None, false, tl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.from->navigation.mode = c.mode;
    c.from->navigation.wrapAround = c.wrap;
    c.from->Select();
    Key(c.key);
    EXPECT_EQ(Selected(), c.want->gameObject());
    // Several cases start from the same widget, so the defaults go back and no mode or wrap
    // setting carries over.
    c.from->navigation = Navigation{};
  }
}

TEST_F(UiTest, HeldDirectionRepeatsOnRealTimeAlsoWhenPlayIsStopped) {
  GameObject* canvas = MakeCanvas();
  // Ten rows 60 units apart and 50 high, so each step down raises the index by exactly one.
  std::vector<Button*> column;
  SW_FALSE_RESTRICT_BEGIN
  for (int i = 0; i < 10; ++i)
    column.push_back(Make<Button>(canvas, "B" + std::to_string(i), {100, 60.0f * i, 100, 50}));
  SW_FALSE_RESTRICT_END
  events->repeatDelay = 0.5f;
  // Used as the seconds between repeats, not repeats per second: 0.125 s is two frames of 1/16 s.
  events->repeatRate = 0.125f;
  // Scaled time now stands still, so a repeat can only come from real time.
  Time::SetTimeScale(0);
  column[0]->Select();
  auto index = [&] {
    for (size_t i = 0; i < column.size(); ++i)
      if (column[i]->gameObject() == Selected()) return static_cast<int>(i);
    // No button of the column has the focus; -1 matches none of the expected rows.
    return -1;
  };
  const float dt = 1.0f / 16;  // exact in binary, so the steps land on known frames
  Frame({DeviceEvent::Key("downArrow", true)}, dt);
  EXPECT_EQ(index(), 1);  // at once on the press
  for (int f = 0; f < 7; ++f) Frame({}, dt);
  EXPECT_EQ(index(), 1);  // 0.4375 s held: still in the delay
  Frame({}, dt);
  EXPECT_EQ(index(), 2);  // 0.5 s: first repeat
  Frame({}, dt);
  EXPECT_EQ(index(), 2);
  Frame({}, dt);
  EXPECT_EQ(index(), 3);  // every 0.125 s from then on
  Frame({DeviceEvent::Key("downArrow", false)}, dt);
  // Ten frames are 0.625 s, longer than the repeat delay, so a direction still taken as held would
  // show up here.
  for (int f = 0; f < 10; ++f) Frame({}, dt);
  EXPECT_EQ(index(), 3);

  // The left stick counts past its threshold only; the d-pad like the arrows.
  Devices::ConnectGamepad(1);
  // Negative LeftY points down. A tilt of 0.3 leaves the focus alone, while 0.8 below moves it one
  // row.
  Frame({DeviceEvent::PadAxis(GamepadAxis::LeftY, -0.3f)}, dt);
  EXPECT_EQ(index(), 3);
  Frame({DeviceEvent::PadAxis(GamepadAxis::LeftY, -0.8f)}, dt);
  EXPECT_EQ(index(), 4);
  // The stick returns to rest first, so that down is no longer held when the d-pad asks for up.
  Frame({DeviceEvent::PadAxis(GamepadAxis::LeftY, 0)}, dt);
  Frame({DeviceEvent::PadButton(GamepadButton::DpadUp, true)}, dt);
  EXPECT_EQ(index(), 3);
}

TEST_F(UiTest, FirstMoveWithNothingSelectedPicksAWidget) {
  GameObject* canvas = MakeCanvas();
  // Off is made first and sits higher up, so landing on On shows that widgets which are not
  // interactable are passed over.
  Button* off = Make<Button>(canvas, "Off", {100, 100, 100, 50});
  off->interactable = false;
  Button* on = Make<Button>(canvas, "On", {100, 300, 100, 50});
  // With a selection in place the key would test an ordinary move instead.
  ASSERT_EQ(Selected(), nullptr);
  Key("downArrow");
  EXPECT_EQ(Selected(), on->gameObject());
}

TEST_F(UiTest, SubmitRunsTheSelectedButtonOnlyWhileInteractable) {
  GameObject* canvas = MakeCanvas();
  Button* b = Make<Button>(canvas, "B", {100, 100, 100, 50});
  Counter n;
  b->onClick.Add(&n, &Counter::Hit);
  b->Select();
  Key("enter");
  Devices::ConnectGamepad(1);
  Frame({DeviceEvent::PadButton(GamepadButton::South, true)});
  Frame({DeviceEvent::PadButton(GamepadButton::South, false)});
  // One hit from enter and one from the gamepad's press and release.
  EXPECT_EQ(n.hits, 2);
  b->interactable = false;
  Key("enter");
  EXPECT_EQ(n.hits, 2);
}

TEST_F(UiTest, SliderTakesItsOwnAxisAndNavigatesAcross) {
  GameObject* canvas = MakeCanvas();
  auto* s = Make<ui::Slider>(canvas, "Slider", {100, 100, 400, 40});
  Button* below = Make<Button>(canvas, "Below", {100, 300, 100, 50});
  Counter n;
  s->onValueChanged.Add(&n, &Counter::Float);
  // One key step is 0.1, so the first right press would reach 1.05 and is held at 1.0. The second
  // changes nothing, and left gives 0.9. That makes two notifications, as setting the start value
  // sends none.
  s->SetValueWithoutNotify(0.95f);
  s->Select();
  Key("rightArrow");
  Key("rightArrow");  // already at the top: no change, no notification
  EXPECT_FLOAT_EQ(s->value(), 1.0f);
  Key("leftArrow");
  EXPECT_NEAR(s->value(), 0.9f, 1e-5);
  EXPECT_EQ(n.floats.size(), 2u);
  // Down runs across the slider's axis, so it moves the focus and leaves the value alone.
  Key("downArrow");
  EXPECT_EQ(Selected(), below->gameObject());
  // A press along the slider sets the value under the pointer (a quarter of the way).
  Click({200, 120});
  // The slider starts at x 100 and is 400 wide, so x 200 lies 100 / 400 = 0.25 along it.
  EXPECT_NEAR(s->value(), 0.25f, 1e-5);
}

TEST_F(UiTest, AWidgetBesideAnAutomaticSliderDoesNotTakeItsAxis) {
  GameObject* canvas = MakeCanvas();
  // Level with the slider and to its left, so an automatic search that way would have a widget to
  // find.
  Button* beside = Make<Button>(canvas, "Beside", {100, 100, 100, 40});
  auto* s = Make<ui::Slider>(canvas, "Slider", {300, 100, 400, 40});
  struct Case {
    const char* name;
    Navigation::Mode mode;
    // Null means no link to the left.
    Button* explicit_left;
    bool moves_focus;
  };
  const Case cases[] = {
      {"automatic: the value, though a widget lies to the left", Navigation::Mode::Automatic,
       nullptr, false},
      {"explicit link that way: the focus", Navigation::Mode::Explicit, beside, true},
      {"explicit, no link that way: the value", Navigation::Mode::Explicit, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->navigation.mode = c.mode;
    s->navigation.selectOnLeft = c.explicit_left;
    // Each case starts from the middle, so a step left shows as 0.4 whatever the case before did.
    s->SetValueWithoutNotify(0.5f);
    s->Select();
    Key("leftArrow");
    // A key press does one thing or the other: either the focus moves and the value stays 0.5, or
    // the focus stays and the value drops to 0.4.
    EXPECT_EQ(Selected(), c.moves_focus ? beside->gameObject() : s->gameObject());
    EXPECT_NEAR(s->value(), c.moves_focus ? 0.5f : 0.4f, 1e-5);
  }
}

}  // namespace
}  // namespace sw::test

// Pointer routing: the topmost hit takes the pointer; canvas groups can let it through.
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace sw::test {
namespace {

using ui::Button;

TEST_F(UiTest, ClickGoesToTheTopmostHitOnly) {
  GameObject* low = MakeCanvas(0);
  GameObject* high = MakeCanvas(5);
  // The higher canvas is made after, its buttons too, but sorting decides, not creation.
  Button* under = Make<Button>(high, "Under", {100, 100, 200, 100});
  Button* over = Make<Button>(high, "Over", {150, 100, 200, 100});  // later sibling: on top
  Button* far = Make<Button>(low, "Far", {100, 100, 400, 100});
  Counter nu, no, nf;
  under->onClick.Add(&nu, &Counter::Hit);
  over->onClick.Add(&no, &Counter::Hit);
  far->onClick.Add(&nf, &Counter::Hit);

  Click({200, 150});  // where all three overlap
  EXPECT_EQ(std::make_tuple(nu.hits, no.hits, nf.hits), std::make_tuple(0, 1, 0));
  Click({120, 150});  // only under and far
  EXPECT_EQ(std::make_tuple(nu.hits, no.hits, nf.hits), std::make_tuple(1, 1, 0));
  Click({450, 150});  // only far, on the lower canvas
  EXPECT_EQ(std::make_tuple(nu.hits, no.hits, nf.hits), std::make_tuple(1, 1, 1));
  Click({200, 150}, MouseButton::Right);  // clicks the button, but its actions need the left
  EXPECT_EQ(no.hits, 1);
  // A child label does not take the hit away from its button.
  GameObject* label = scene().CreateObject("Label", over->gameObject());
  label->AddComponent<ui::RectTransform>()->Stretch();
  label->AddComponent<ui::Text>()->raycastTarget = true;
  Click({200, 150});
  EXPECT_EQ(no.hits, 2);
}

TEST_F(UiTest, PressAndReleaseOnDifferentWidgetsIsNoClick) {
  GameObject* canvas = MakeCanvas();
  Button* a = Make<Button>(canvas, "A", {100, 100, 100, 100});
  Button* b = Make<Button>(canvas, "B", {300, 100, 100, 100});
  Counter na, nb;
  a->onClick.Add(&na, &Counter::Hit);
  b->onClick.Add(&nb, &Counter::Hit);
  Frame({DeviceEvent::MouseMove({150, 150})});
  Frame({DeviceEvent::Mouse(MouseButton::Left, true)});
  EXPECT_EQ(Selected(), a->gameObject());  // a left press selects
  Frame({DeviceEvent::MouseMove({350, 150})});
  Frame({DeviceEvent::Mouse(MouseButton::Left, false)});
  EXPECT_EQ(na.hits + nb.hits, 0);
  // Pressing on empty space drops the selection.
  Frame({DeviceEvent::MouseMove({1000, 1000})});
  Frame({DeviceEvent::Mouse(MouseButton::Left, true)});
  EXPECT_EQ(Selected(), nullptr);
}

TEST_F(UiTest, CanvasGroupsBlockPointerHitsAndInteraction) {
  GameObject* low = MakeCanvas(0);
  GameObject* high = MakeCanvas(1);
  Button* under = Make<Button>(low, "Under", {100, 100, 200, 100});
  GameObject* panel = scene().CreateObject("Panel", high);
  panel->AddComponent<ui::RectTransform>()->Stretch();
  auto* group = panel->AddComponent<ui::CanvasGroup>();
  Button* over = Make<Button>(panel, "Over", {100, 100, 200, 100});
  Counter nu, no;
  under->onClick.Add(&nu, &Counter::Hit);
  over->onClick.Add(&no, &Counter::Hit);

  group->blocksRaycasts = false;  // as the input manager does when the gamepad takes over
  Frame({DeviceEvent::MouseMove({150, 150})});
  EXPECT_EQ(over->currentSelectionState(), ui::Selectable::SelectionState::Normal);  // no hover
  Click({150, 150});
  EXPECT_EQ(std::make_pair(nu.hits, no.hits), std::make_pair(1, 0));

  group->blocksRaycasts = true;
  group->interactable = false;  // hit, but not interactable: nothing runs, nothing below either
  Click({150, 150});
  EXPECT_EQ(std::make_pair(nu.hits, no.hits), std::make_pair(1, 0));
  EXPECT_EQ(over->currentSelectionState(), ui::Selectable::SelectionState::Disabled);

  group->interactable = true;
  Frame({DeviceEvent::MouseMove({160, 150})});
  EXPECT_EQ(over->currentSelectionState(), ui::Selectable::SelectionState::Highlighted);
  Frame({DeviceEvent::MouseMove({1000, 800})});
  EXPECT_EQ(over->currentSelectionState(), ui::Selectable::SelectionState::Normal);  // exit
  Click({150, 150});
  EXPECT_EQ(std::make_pair(nu.hits, no.hits), std::make_pair(1, 1));
}

TEST_F(UiTest, TouchActsAsTheLeftButton) {
  GameObject* canvas = MakeCanvas();
  Button* b = Make<Button>(canvas, "B", {100, 100, 100, 100});
  Counter n;
  b->onClick.Add(&n, &Counter::Hit);
  Frame({DeviceEvent::TouchDown(1, {150, 150})});
  Frame({DeviceEvent::TouchUp(1, {150, 150})});
  EXPECT_EQ(n.hits, 1);
}

}  // namespace
}  // namespace sw::test

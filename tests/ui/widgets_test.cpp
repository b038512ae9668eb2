// Toggle, drop-down and text field behaviour through the event system.
#include <gtest/gtest.h>

#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

namespace sw::test {
namespace {

TEST_F(UiTest, ToggleFlipsOnClickAndSubmitButLoadsSilently) {
  GameObject* canvas = MakeCanvas();
  auto* t = Make<ui::Toggle>(canvas, "Toggle", {100, 100, 60, 60});
  Counter n;
  t->onValueChanged.Add(&n, &Counter::Bool);
  t->SetIsOnWithoutNotify(false);
  Click({130, 130});
  Key("enter");
  EXPECT_EQ(n.bools, (std::vector<bool>{true, false}));
  t->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(t->isOn);
  EXPECT_EQ(n.bools.size(), 2u);
}

TEST_F(UiTest, DropdownListPicksByKeysAndCancelKeepsTheChoice) {
  GameObject* canvas = MakeCanvas();
  auto* d = Make<ui::Dropdown>(canvas, "Dropdown", {100, 100, 300, 50});
  GameObject* caption = scene().CreateObject("Caption", d->gameObject());
  caption->AddComponent<ui::RectTransform>()->Stretch();
  d->captionText = caption->AddComponent<ui::Text>();
  d->AddOptions({"English", "Português (Brasil)", "Español"});
  Counter n;
  d->onValueChanged.Add(&n, &Counter::Int);
  EXPECT_EQ(d->captionText->text, "English");

  d->Select();
  Key("enter");
  ASSERT_TRUE(d->IsExpanded());
  Key("downArrow");
  Key("downArrow");
  Key("enter");
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(n.ints, std::vector<int>{2});
  EXPECT_EQ(d->captionText->text, "Español");
  EXPECT_EQ(Selected(), d->gameObject());  // the focus comes back to the drop-down

  Key("enter");
  Key("upArrow");
  Key("escape");
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(Selected(), d->gameObject());

  // With the mouse: the list opens under the box; the second entry is one item lower.
  Click({200, 125});
  ASSERT_TRUE(d->IsExpanded());
  Click({200, 150 + d->itemHeight * 1.5f});
  EXPECT_EQ(d->value(), 1);
  Click({200, 125});
  Click({1500, 900});  // outside the list: closes, no change
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(n.ints, (std::vector<int>{2, 1}));
  d->SetValueWithoutNotify(7);  // clamped to the list, silent
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(n.ints.size(), 2u);
}

TEST_F(UiTest, InputFieldEditsWithTheSystemTextInput) {
  std::vector<bool> system;
  ui::TextInput::SetHook([&](bool on) { system.push_back(on); });
  GameObject* canvas = MakeCanvas();
  auto* f = Make<ui::InputField>(canvas, "Name", {100, 100, 400, 60});
  GameObject* label = scene().CreateObject("Text", f->gameObject());
  label->AddComponent<ui::RectTransform>()->Stretch();
  f->textComponent = label->AddComponent<ui::Text>();
  f->characterLimit = 5;
  Counter ended;
  f->onEndEdit.Add(&ended, &Counter::Str);

  f->Select();
  Key("enter");  // starts editing; the same Enter does not end it
  ASSERT_TRUE(f->isFocused());
  Frame({DeviceEvent::Text("Jo\xC3\xA3o")});  // "João": accents arrive as typed text
  EXPECT_EQ(f->text(), "Jo\xC3\xA3o");
  Frame({DeviceEvent::Key("backspace", true)});
  Frame({DeviceEvent::Key("backspace", false)});
  EXPECT_EQ(f->text(), "Jo\xC3\xA3");  // one character, both of its bytes
  Frame({DeviceEvent::Text("zinho\n")});
  EXPECT_EQ(f->text(), "Jo\xC3\xA3zi");  // cut at five characters, no line break
  Key("downArrow");                      // arrows belong to the text while editing
  EXPECT_EQ(Selected(), f->gameObject());
  Key("enter");
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ended.texts, std::vector<std::string>{"Jo\xC3\xA3zi"});
  EXPECT_EQ(system, (std::vector<bool>{true, false}));
  ui::TextInput::SetHook(nullptr);
}

}  // namespace
}  // namespace sw::test

#include "platform/ui/widget_factory.h"

namespace sw::test {
namespace {

TEST_F(UiTest, BuiltWidgetsWorkAndTheSliderFillFollowsTheValue) {
  GameObject* canvas = ui::CreateCanvas(scene(), "Main");
  auto* b = ui::CreateButton<ui::Button>(scene(), canvas, "Play", {100, 100, 300, 80}, "Play");
  auto* s = ui::CreateSlider<ui::Slider>(scene(), canvas, "Volume", {100, 300, 400, 40});
  auto* t = ui::CreateToggle<ui::Toggle>(scene(), canvas, "Full screen", {100, 400, 60, 60});
  EXPECT_EQ(b->targetGraphic.get(), b->GetComponent<ui::Image>());  // the tint goes on the box
  s->SetValue(0.25f);
  Rect fill = s->fillRect->ScreenRect();
  EXPECT_FLOAT_EQ(fill.x, 100);
  EXPECT_FLOAT_EQ(fill.w, 100);  // a quarter of the track
  EXPECT_FLOAT_EQ(s->handleRect->ScreenRect().x + s->handleRect->ScreenRect().w / 2, 200);
  t->Set(false);
  EXPECT_FALSE(t->graphic->enabled());  // the check mark hides
  Counter n;
  b->onClick.Add(&n, &Counter::Hit);
  Click({250, 140});  // on the label: the button behind it takes the click
  EXPECT_EQ(n.hits, 1);
}

}  // namespace
}  // namespace sw::test

// The how-to-play window of the start screen: reached with the keyboard, naming the controls
// bound now (a rebound key, held automatic fire), the gamepad's lines once the pad is in use,
// and fitting in every language.
#include <gtest/gtest.h>

#include "game/screen_fixture.h"
#include "input/binding_store.h"
#include "input/input_manager.h"
#include "platform/localization/localization.h"
#include "platform/ui/text.h"

namespace sw::test {
namespace {

using Core::Management::SaveManager;

class HowToPlayScreen : public ScreenTest {
 protected:
  GameObject* Window() { return Ui("HowToPlayScreen"); }
  // Finds a line by its group, KeyboardMouse or Gamepad, and by the word that ends its object's
  // name, such as "Line walk". A missing object is reported as a failure and read as empty text,
  // so the test goes on without a null dereference.
  std::string Line(const std::string& group, const std::string& does) {
    GameObject* g = Ui("HowToPlayScreen/Panel/" + group + "/Line " + does);
    EXPECT_NE(g, nullptr) << group << " " << does;
    return g ? g->GetComponent<ui::Text>()->text : "";
  }
};

TEST_F(HowToPlayScreen, NamesTheControlsBoundNowInEveryLanguage) {
  // Both settings are stored before Load so that the scene starts with them. K takes the place of
  // Space as the first jump key and W stays second, hence "K or W" below.
  SaveManager::SetValue(kBindingsKey,
                        std::string(R"({"Jump":{"keyboard":["<Keyboard>/k","<Keyboard>/w"]}})"));
  // Changes the wording of the automatic fire line to "hold for"; the gamepad test, which does not
  // set it, expects "on or off".
  SaveManager::SetValue("hold_to_fire", true);
  Load();
  // From the start control, one step left.
  ASSERT_EQ(Selected(), Ui("StartScreen/Play"));
  Key("leftArrow");
  ASSERT_EQ(Selected(), Ui("StartScreen/HowToPlay"));
  Key("enter");
  ASSERT_TRUE(Window()->activeSelf());
  EXPECT_FALSE(Ui("StartScreen")->activeSelf());
  EXPECT_TRUE(Ui("HowToPlayScreen/Panel/KeyboardMouse")->activeSelf());
  EXPECT_FALSE(Ui("HowToPlayScreen/Panel/Gamepad")->activeSelf());
  EXPECT_EQ(Line("KeyboardMouse", "walk"), "A / D: walk");
  EXPECT_EQ(Line("KeyboardMouse", "jump"), "K or W: jump");
  EXPECT_EQ(Line("KeyboardMouse", "auto"), "Q: hold for auto fire");
  EXPECT_EQ(Line("KeyboardMouse", "pause"), "Escape or P: pause");

  // The window stays open while the language changes; the frame after each switch lets its texts
  // update before they are measured.
  for (const char* lang : {"en", "pt-BR", "es"}) {
    Localization::SelectLanguage(lang);
    Frames(1);
    ExpectTextsFit(std::string("how to play ") + lang);
    Picture(std::string("how_to_play_") + lang);
  }
  Localization::SelectLanguage("pt-BR");
  Frames(1);
  // The joining word and the action are translated, while the rebound key keeps its name.
  EXPECT_EQ(Line("KeyboardMouse", "jump"), "K ou W: pular");
  Localization::SelectLanguage("en");
  Frames(10);  // Back listens a moment after the window is shown
  Key("escape");
  EXPECT_FALSE(Window()->activeSelf());
  // Closing returns the selection to the button that opened the window, so keyboard users keep
  // their place.
  EXPECT_EQ(Selected(), Ui("StartScreen/HowToPlay"));
}

TEST_F(HowToPlayScreen, ThePadsLinesShowOnceThePadIsInUse) {
  Load();
  Press(Ui("StartScreen/HowToPlay"));
  ASSERT_TRUE(Window()->activeSelf());
  EXPECT_FALSE(Ui("HowToPlayScreen/Panel/Gamepad")->activeSelf());
  Frame([] { Devices::ConnectGamepad(1); });
  // Connecting the pad is not enough to put it in use; a button press is. Press and release take
  // separate frames so that each is seen.
  Frame([] { Devices::SetGamepadButton(GamepadButton::West, true); });
  Frame([] { Devices::SetGamepadButton(GamepadButton::West, false); });
  ASSERT_TRUE(InputManager::IsGamepad());
  // The groups swap while the window is already open, without reopening it.
  EXPECT_TRUE(Ui("HowToPlayScreen/Panel/Gamepad")->activeSelf());
  EXPECT_FALSE(Ui("HowToPlayScreen/Panel/KeyboardMouse")->activeSelf());
  EXPECT_EQ(Line("Gamepad", "auto"), "North button: auto fire on or off");
  ExpectTextsFit("how to play, gamepad");
  Picture("how_to_play_gamepad");
  // Gives the window time to start listening for Back before East is pressed.
  Frames(10);
  Frame([] { Devices::SetGamepadButton(GamepadButton::East, true); });
  Frame([] { Devices::SetGamepadButton(GamepadButton::East, false); });
  EXPECT_FALSE(Window()->activeSelf());
  EXPECT_TRUE(Ui("StartScreen")->activeSelf());
}

}  // namespace
}  // namespace sw::test

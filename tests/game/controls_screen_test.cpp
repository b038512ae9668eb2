// The controls window: rebinding with the keyboard, the mouse and the gamepad alone, the wait
// that Escape cancels and that times out, swaps and refusals shown in the message line, the
// reset, and the window fitting in every language. Also the pause that comes by itself.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/sample_scene.h"
#include "game/screen_fixture.h"
#include "gameplay/player_controller.h"
#include "input/binding_store.h"
#include "input/input_manager.h"
#include "platform/devices/scripted_devices.h"
#include "platform/localization/localization.h"
#include "platform/ui/text.h"

namespace sw::test {
namespace {

using Core::Management::SaveManager;

std::string Says(const std::string& entry) {
  return Localization::GetText("Controls", entry);
}

class ControlsScreen : public ScreenTest {
 protected:
  GameObject* Window() { return Ui("ControlsScreen"); }
  GameObject* Part(const std::string& name) { return Ui("ControlsScreen/Panel/" + name); }
  std::string Label(const std::string& slot) {
    GameObject* g = Part(slot);
    EXPECT_NE(g, nullptr) << slot;
    return g ? g->GetComponentInChildren<ui::Text>(true)->text : "";
  }
  std::string Message() { return Label("Message"); }
  void Pad(GamepadButton b) {
    Frame([b] { Devices::SetGamepadButton(b, true); });
    Frame([b] { Devices::SetGamepadButton(b, false); });
  }
  void Open() {
    Press(Ui("StartScreen/options"));
    Frames(10);
    Press(Ui("OptionsScreen/Panel/Controls"));
    ASSERT_TRUE(Window()->activeSelf());
    ASSERT_FALSE(Ui("OptionsScreen")->activeSelf());
    Frames(10);  // Back listens a moment after the window is shown
  }
  std::string Stored() { return SaveManager::GetValue(kBindingsKey, std::string()); }
};

TEST_F(ControlsScreen, JumpRebindWithTheKeyboardAppliesAtOnceInTheRun) {
  Load();
  Open();
  // The focus starts on the keyboard's first slot; straight down to Jump.
  ASSERT_EQ(Selected(), Part("Movement_up_key0"));
  for (int i = 0; i < 4; ++i) Key("downArrow");
  ASSERT_EQ(Selected(), Part("Jump_key0"));
  Key("enter");
  EXPECT_EQ(Label("Jump_key0"), "...");
  EXPECT_NE(Message().find("5 s"), std::string::npos) << Message();
  Key("k");
  EXPECT_EQ(Label("Jump_key0"), "K");
  EXPECT_EQ(Message(), fmt::format(fmt::runtime(Says("bound")), "Jump", "K"));
  EXPECT_EQ(Stored(), R"({"Jump":{"keyboard":["<Keyboard>/k","<Keyboard>/w"]}})");
  // The press that ended the wait is not also a press of the slot: the window stays as it was.
  Frames(3);
  EXPECT_EQ(Selected(), Part("Jump_key0"));

  // Back to the options, then the start screen, then play: Space no longer jumps, K does.
  Key("escape");
  EXPECT_FALSE(Window()->activeSelf());
  EXPECT_TRUE(Ui("OptionsScreen")->activeSelf());
  EXPECT_EQ(Selected(), Ui("OptionsScreen/Panel/Controls"));
  Frames(10);
  Key("escape");
  ASSERT_TRUE(Ui("StartScreen")->activeSelf());
  Press(Ui("StartScreen/Play"));
  Frames(60);
  auto* mage = scene().Find("Player")->GetComponent<PlayerController>();
  Frame([] { Devices::SetKey("space", true); });
  Frames(5);
  Frame([] { Devices::SetKey("space", false); });
  EXPECT_FALSE(mage->is_jumping);
  Frame([] { Devices::SetKey("k", true); });
  Frames(5);
  Frame([] { Devices::SetKey("k", false); });
  EXPECT_TRUE(mage->is_jumping);
}

TEST_F(ControlsScreen, EscapeCancelsTheWaitAndFiveSecondsEndIt) {
  Load();
  Open();
  Press(Part("Pause_key1"));
  Key("escape");
  EXPECT_EQ(Message(), Says("cancelled"));
  EXPECT_TRUE(Window()->activeSelf()) << "the Escape that cancels does not close the window";
  EXPECT_EQ(Label("Pause_key1"), "P");

  Press(Part("Pause_key1"));
  Frames(4 * 60);
  EXPECT_EQ(Label("Pause_key1"), "...");
  Frames(61);
  EXPECT_EQ(Message(), Says("timed_out"));
  EXPECT_EQ(Label("Pause_key1"), "P");
  EXPECT_EQ(Stored(), "");
}

TEST_F(ControlsScreen, ASwapIsShownARefusalIsExplainedAndResetRestores) {
  Load();
  Open();
  // With the mouse alone: Q is AutoAttack's, so AutoAttack takes Space.
  Click(Part("Jump_key0"));
  Key("q");
  EXPECT_EQ(Label("Jump_key0"), "Q");
  EXPECT_EQ(Label("AutoAttack_key0"), Says("key_space"));
  EXPECT_EQ(Message(), fmt::format(fmt::runtime(Says("swapped")), "Jump", "Q",
                                   Says("action_AutoAttack"), Says("key_space")));

  // Back's only key given to a mouse button: refused, nothing changes.
  const std::string before = Stored();
  Click(Part("Back_key0"));
  Frame([] { Devices::SetMouseButton(MouseButton::Right, true); });
  Frame([] { Devices::SetMouseButton(MouseButton::Right, false); });
  EXPECT_EQ(Message(), fmt::format(fmt::runtime(Says("refused_needs_key")), Says("action_Back"),
                                   Says("mouse_rightButton")));
  EXPECT_EQ(Label("Back_key0"), Says("key_escape"));
  EXPECT_EQ(Stored(), before);
  ExpectTextsFit("refusal");
  Picture("controls_refused");

  Click(Part("Reset"));
  EXPECT_EQ(Message(), Says("reset_done"));
  EXPECT_EQ(Label("Jump_key0"), Says("key_space"));
  EXPECT_EQ(Label("AutoAttack_key0"), "Q");
  EXPECT_EQ(Stored(), "{}");
}

TEST_F(ControlsScreen, WithAGamepadASlotTakesAStickAndEastGoesBack) {
  Load();
  Frame([] { Devices::ConnectGamepad(1); });
  Pad(GamepadButton::West);  // the pad takes over
  ASSERT_TRUE(InputManager::IsGamepad());
  Press(Ui("StartScreen/options"));
  Frames(10);
  Press(Ui("OptionsScreen/Panel/Controls"));
  Frames(10);
  // The focus starts on the pad's first slot, the movement stick.
  ASSERT_EQ(Selected(), Part("Movement_pad0"));
  Pad(GamepadButton::South);
  EXPECT_EQ(Label("Movement_pad0"), "...");
  Frame([] { Devices::SetGamepadAxis(GamepadAxis::RightX, 1); });
  Frame([] { Devices::SetGamepadAxis(GamepadAxis::RightX, 0); });
  EXPECT_EQ(Label("Movement_pad0"), Says("pad_rightStick"));
  EXPECT_EQ(Label("WandDirection_pad0"), Says("pad_leftStick"));
  Frames(3);
  // A trigger counts once it is pulled past half way: Shoot's moves to Jump.
  Press(Part("Jump_pad0"));
  Frame([] { Devices::SetGamepadAxis(GamepadAxis::RightTrigger, 0.3f); });
  EXPECT_EQ(Label("Jump_pad0"), "...");
  Frame([] { Devices::SetGamepadAxis(GamepadAxis::RightTrigger, 0.9f); });
  Frame([] { Devices::SetGamepadAxis(GamepadAxis::RightTrigger, 0); });
  EXPECT_EQ(Label("Jump_pad0"), Says("pad_rightTrigger"));
  EXPECT_EQ(Label("Shoot_pad0"), Says("pad_leftTrigger"));
  Frames(3);
  Pad(GamepadButton::East);
  EXPECT_FALSE(Window()->activeSelf());
  EXPECT_TRUE(Ui("OptionsScreen")->activeSelf());
}

TEST_F(ControlsScreen, FitsInEveryLanguage) {
  Load();
  Open();
  // Directions alone reach every slot, the reset and the way back.
  const auto all = WidgetsOn(Window());
  EXPECT_EQ(all.size(), 34u);  // 32 slots, the reset and the way back
  EXPECT_EQ(Reachable(Part("Movement_up_key0")->GetComponent<ui::Selectable>()), all);
  for (const char* lang : {"en", "pt-BR", "es"}) {
    ASSERT_TRUE(Localization::SelectLanguage(lang));
    Frames(1);
    ExpectTextsFit(lang);
    Picture(std::string("controls_") + lang);
    // The longest prompts, while a stick and a key are awaited.
    Press(Part("Movement_pad0"));
    ExpectTextsFit(std::string(lang) + " stick prompt");
    Key("escape");
    Press(Part("Movement_left_key0"));
    ExpectTextsFit(std::string(lang) + " key prompt");
    Key("escape");
  }
}

TEST_F(ControlsScreen, DuringARunEastGoesBackToTheOptionsAndEscapeResumesPlay) {
  Load();
  StartRun();
  Frames(10);
  Key("escape");
  ASSERT_TRUE(waves().paused);
  Press(Ui("OptionsScreen/Panel/Controls"));
  ASSERT_TRUE(Window()->activeSelf());
  Frames(10);
  // A rebinding while paused waits for nothing but the key: time is stopped, the clock is not.
  Press(Part("Shoot_key1"));
  Frame([] { Devices::SetMouseButton(MouseButton::Right, true); });
  Frame([] { Devices::SetMouseButton(MouseButton::Right, false); });
  EXPECT_EQ(Label("Shoot_key1"), Says("mouse_rightButton"));
  EXPECT_TRUE(waves().paused) << "the capture neither pauses nor resumes";

  Frame([] { Devices::ConnectGamepad(1); });
  Pad(GamepadButton::East);
  EXPECT_FALSE(Window()->activeSelf());
  EXPECT_TRUE(Ui("OptionsScreen")->activeSelf());
  EXPECT_TRUE(waves().paused);
  Press(Ui("OptionsScreen/Panel/Controls"));
  Frames(10);
  Key("escape");
  EXPECT_FALSE(waves().paused);
  EXPECT_FALSE(Window()->activeSelf());
  EXPECT_FALSE(Ui("OptionsScreen")->activeSelf()) << "nothing of the menus stays over the run";
}

TEST_F(ControlsScreen, TheBuiltInPlayerPlaysWithTheShippedControls) {
  ASSERT_TRUE(SaveManager::SetValue(kBindingsKey,
                                    R"({"Jump":{"keyboard":["<Keyboard>/k","<Keyboard>/l"]}})"));
  game::SetSampleSceneSettings({.shipped_controls = true});
  Load();
  EXPECT_TRUE(scene().FindObjectOfType<InputManager>()->bindings()->IsDefault());
  // A player's run reads them.
  game::SetSampleSceneSettings({});
  Load();
  EXPECT_EQ(scene().FindObjectOfType<InputManager>()->bindings()->Get(
                {"Jump", "", DeviceFamily::KeyboardMouse, 1}),
            "<Keyboard>/l");
}

// The pause by itself, with the devices driven through the scripted backend.
class AutoPause : public ControlsScreen {
 protected:
  void SetUp() override {
    ControlsScreen::SetUp();
    devices.Install(*engine);
  }
  void TearDown() override {
    devices.Uninstall();
    ControlsScreen::TearDown();
  }
  void Step(std::vector<DeviceEvent> events, int frames = 1) {
    devices.Next(std::move(events));
    Frames(frames);
  }
  /// Enter on the start control, which holds the selection when the scene opens.
  void Start() {
    Step({DeviceEvent::Key("enter", true)});
    Step({DeviceEvent::Key("enter", false)}, 20);
  }
  ScriptedDevices devices;
};

TEST_F(AutoPause, LosingTheFocusPausesAWaveAndOnlyThePlayerResumes) {
  Load();
  // Before the run nothing pauses (the scene opens paused anyway).
  Step({DeviceEvent::Focus(false)});
  Step({DeviceEvent::Focus(true)});
  Start();
  ASSERT_FALSE(waves().paused);
  Step({DeviceEvent::Focus(false)});
  EXPECT_TRUE(waves().paused);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Ui("OptionsScreen")->activeSelf());
  Step({DeviceEvent::Focus(true)}, 30);
  EXPECT_TRUE(waves().paused) << "the focus coming back does not resume";
  Step({DeviceEvent::Key("escape", true)});
  Step({DeviceEvent::Key("escape", false)});
  EXPECT_FALSE(waves().paused);
}

TEST_F(AutoPause, UnpluggingThePadInUsePausesButNotAnIdleOne) {
  Load();
  Start();
  ASSERT_FALSE(waves().paused);
  // A pad plugged in but never touched: the keyboard is in use, so unplugging it changes nothing.
  Step({DeviceEvent::PadConnect(1)}, 3);
  ASSERT_FALSE(InputManager::IsGamepad());
  Step({DeviceEvent::PadDisconnect(1)}, 3);
  EXPECT_FALSE(waves().paused);

  Step({DeviceEvent::PadConnect(2)});
  Step({DeviceEvent::PadButton(GamepadButton::West, true)});
  Step({DeviceEvent::PadButton(GamepadButton::West, false)});
  ASSERT_TRUE(InputManager::IsGamepad());
  Step({DeviceEvent::PadDisconnect(2)});
  EXPECT_TRUE(waves().paused);
  EXPECT_TRUE(Ui("OptionsScreen")->activeSelf());
  Step({DeviceEvent::PadConnect(2)}, 30);
  EXPECT_TRUE(waves().paused) << "plugging it back does not resume";
}

}  // namespace
}  // namespace sw::test

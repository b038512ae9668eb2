// The SDL backend with a real (virtual) game controller: SDL event -> device state -> action
// -> InputManager event, through Engine::Frame.
#include "platform/sdl/sdl_devices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "input/input_fixture.h"

namespace sw::test {
namespace {

class SdlGamepadTest : public InputSceneTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    InputSceneTest::SetUp();
    devices.Uninstall();  // SDL feeds the devices here
    InstallSdlDevices(engine);
    Load();
  }
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (device_index >= 0) SDL_JoystickDetachVirtual(device_index);
    UninstallSdlDevices(engine);
    InputSceneTest::TearDown();
    SDL_Quit();
  }
  // Plugs in a virtual pad with the standard layout, which SDL maps as a game controller.
  void Attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual pad";
    device_index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device_index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device_index));
    joystick = SDL_JoystickOpen(device_index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
  }
  SDL_Joystick* joystick = nullptr;
  int device_index = -1;
};

// A window's keys, as SDL sends them.
class SdlKeyboardTest : public SdlGamepadTest {
 protected:
  static void Push(std::vector<std::pair<SDL_Scancode, bool>> changes) {
    for (auto [code, down] : changes) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = code;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
  }
  // Taps of each key, all sent before one frame.
  static void Taps(std::vector<SDL_Scancode> keys) {
    for (SDL_Scancode k : keys) Push({{k, true}, {k, false}});
  }
};

TEST_F(SdlGamepadTest, SouthButtonJumpsThroughTheWholePath) {
  EXPECT_FALSE(Devices::gamepadConnected());
  Attach();  // hot-plugged after the backend started
  Frame();
  ASSERT_TRUE(Devices::gamepadConnected());
  EXPECT_EQ(Devices::gamepadName(), "Virtual pad");
  EXPECT_EQ(recorder->Only("Jump"), Log{"Jump(0)"});

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  Frame();
  EXPECT_EQ(recorder->Only("Jump"), std::vector<std::string>{"Jump(1)"});
  EXPECT_EQ(recorder->Only("GamepadOnline"), std::vector<std::string>{"GamepadOnline(1)"});

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
  Frame();
  EXPECT_EQ(recorder->Only("Jump"), std::vector<std::string>{"Jump(0)"});
  EXPECT_EQ(Devices::leftStick(), Vec2(0, 1));

  // Unplugged: the device goes and the keyboard and mouse take over on the next frame.
  SDL_JoystickClose(joystick);
  joystick = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(device_index), 0) << SDL_GetError();
  device_index = -1;
  Frame();
  EXPECT_FALSE(Devices::gamepadConnected());
  EXPECT_FALSE(InputManager::IsGamepad());
  EXPECT_EQ(recorder->Only("GamepadOnline"), std::vector<std::string>{"GamepadOnline(0)"});
}

TEST_F(SdlGamepadTest, PadPluggedInBeforeStartCountsAtOnce) {
  UninstallSdlDevices(engine);
  Attach();
  InstallSdlDevices(engine);
  ASSERT_TRUE(Devices::gamepadConnected());  // before any frame
  Load();
  EXPECT_TRUE(InputManager::IsGamepad());
}

// Any key takes over from the gamepad, also keys the actions never use.
TEST_F(SdlGamepadTest, AnyKeySwitchesToKeyboardAndMouse) {
  struct Case {
    SDL_Scancode scancode;
    const char* name;
  };
  const Case cases[] = {{SDL_SCANCODE_W, "w"},
                        {SDL_SCANCODE_COMMA, "comma"},
                        {SDL_SCANCODE_KP_5, "numpad5"},
                        {SDL_SCANCODE_CAPSLOCK, "capsLock"},
                        {SDL_SCANCODE_F13, "scancode104"}};
  auto push = [](SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  Devices::ConnectGamepad(99);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    ASSERT_TRUE(InputManager::IsGamepad());
    push(c.scancode, true);
    Frame();
    EXPECT_TRUE(Devices::GetKey(c.name));
    EXPECT_FALSE(InputManager::IsGamepad());
    EXPECT_EQ(recorder->Only("GamepadOnline"), Log{"GamepadOnline(0)"});
    push(c.scancode, false);
    Frame();
    EXPECT_FALSE(Devices::GetKey(c.name));
  }
}

// A slow frame (a busy start-up, a slow machine) may take in a quick tap whole: the frame sees
// it pressed, the next one released.
TEST_F(SdlKeyboardTest, AKeyTappedWithinOneFrameIsPressedThenAndReleasedTheNext) {
  struct Case {
    SDL_Scancode key;
    const char* name;
    const char* event;  // the input manager event watched
    Log press;          // what the tap's frame hears of it
    Log release;        // and the next frame
  };
  const Case cases[] = {
      {SDL_SCANCODE_SPACE, "space", "Jump", {"Jump(1)"}, {"Jump(0)"}},
      {SDL_SCANCODE_ESCAPE, "escape", "Pause", {"Pause"}, {}},
      {SDL_SCANCODE_Q, "q", "AutoAttack", {"AutoAttack"}, {}},
      {SDL_SCANCODE_D, "d", "Movement", {"Movement(1,0)"}, {"Movement(0,0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Taps({c.key});
    Frame();
    EXPECT_EQ(recorder->Only(c.event), c.press);
    EXPECT_TRUE(Devices::GetKeyDown(c.name) && Devices::GetKey(c.name));
    Frame();
    EXPECT_EQ(recorder->Only(c.event), c.release);
    EXPECT_TRUE(Devices::GetKeyUp(c.name) && !Devices::GetKey(c.name));
    Frame();
    EXPECT_FALSE(Devices::GetKeyUp(c.name)) << "released once";
  }
}

// Keys tapped one after another within one frame are seen one after another, in order, and a
// key tapped twice is pressed twice.
TEST_F(SdlKeyboardTest, TapsWithinOneFrameComeInTheirOrderOnePressAFrame) {
  Taps({SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE});
  std::vector<std::vector<std::string>> pressed;
  Log pauses;
  for (int frame = 0; frame < 6; ++frame) {
    Frame();
    pressed.push_back(Devices::KeysDown());
    pauses.push_back(std::to_string(recorder->Only("Pause").size()));
  }
  using Keys = std::vector<std::string>;
  EXPECT_EQ(pressed,
            (std::vector<Keys>{{"downArrow"}, {"leftArrow"}, {"escape"}, {}, {"escape"}, {}}));
  EXPECT_EQ(pauses, (Log{"0", "0", "1", "0", "1", "0"}));
  // Two keys going down at once: the second a frame later; a release of another key at once.
  Push({{SDL_SCANCODE_W, true}});
  Frame();
  Push({{SDL_SCANCODE_A, true}, {SDL_SCANCODE_D, true}, {SDL_SCANCODE_W, false}});
  Frame();
  EXPECT_EQ(Devices::KeysDown(), Keys{"a"});
  EXPECT_TRUE(Devices::GetKey("w")) << "its release waits behind the press of d";
  Frame();
  EXPECT_EQ(Devices::KeysDown(), Keys{"d"});
  EXPECT_TRUE(Devices::GetKeyUp("w"));
}

TEST_F(SdlKeyboardTest, LosingTheFocusLetsGoOfTheKeyChangesStillToCome) {
  Taps({SDL_SCANCODE_SPACE, SDL_SCANCODE_Q});
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_EQ(SDL_PushEvent(&focus), 1) << SDL_GetError();
  Frame();
  EXPECT_FALSE(Devices::GetKey("space"));
  Frame();
  Frame();
  EXPECT_FALSE(Devices::GetKeyDown("q") || Devices::GetKey("q"));
  EXPECT_TRUE(recorder->Only("AutoAttack").empty());
  Devices::SetWindowFocused(true);
}

TEST_F(SdlGamepadTest, QuitEventAsksTheEngineToQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
  Frame();
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace sw::test

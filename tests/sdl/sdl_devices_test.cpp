// The SDL backend with a real (virtual) game controller: SDL event -> device state -> action
// -> InputManager event, through Engine::Frame.
#include "platform/sdl/sdl_devices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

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

TEST_F(SdlGamepadTest, QuitEventAsksTheEngineToQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
  Frame();
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace sw::test

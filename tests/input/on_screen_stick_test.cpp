// The two on-screen sticks: dragged by touch, fed by the keyboard, gamepad and mouse otherwise.
#include "input/on_screen_stick.h"

#include <gtest/gtest.h>

#include "input_fixture.h"

namespace sw::test {
namespace {

class StickTest : public InputSceneTest {
 protected:
  void SetUp() override {
    InputSceneTest::SetUp();
    build_extra = [this](Scene& s) {
      staff = s.CreateObject("Staff");
      staff->transform().SetPosition(Vec2{2, 1});
      move = s.CreateObject("JoyStick")->AddComponent<OnScreenStick>();
      aim = s.CreateObject("AimStick")->AddComponent<OnScreenStick>();
      aim->role = OnScreenStick::Role::Aim;
      aim->aim_origin = staff;
      // A camera of 100 pixels per unit with the world origin at the screen's top left.
      aim->screen_to_world = [](Vec2 p) { return Vec2{p.x / 100, -p.y / 100}; };
    };
  }
  GameObject* staff = nullptr;
  OnScreenStick* move = nullptr;
  OnScreenStick* aim = nullptr;
};

void ExpectVec(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(StickTest, FingersDragTheStickOfTheirHalf) {
  Devices::SetTouchscreen(true);
  Load();
  Frame();
  ExpectVec(move->Direction(), {});
  ExpectVec(aim->Direction(), {});
  // 1080 high: a drag of handle_range (120) pixels is a full deflection.
  Frame({DeviceEvent::TouchDown(1, {300, 800})});
  Frame({DeviceEvent::TouchMove(1, {360, 800})});
  EXPECT_NEAR(move->Horizontal(), 0.5f, 1e-4f);
  ExpectVec(aim->Direction(), {});
  Frame({DeviceEvent::TouchDown(2, {1500, 500}), DeviceEvent::TouchMove(2, {1500, 200})});
  ExpectVec(aim->Direction(), {0, 1});  // dragged up, clamped to length 1
  EXPECT_NEAR(move->Horizontal(), 0.5f, 1e-4f);
  Frame({DeviceEvent::TouchUp(1, {360, 800})});
  EXPECT_EQ(move->Horizontal(), 0);
  ExpectVec(move->Direction(), {});
  ExpectVec(aim->Direction(), {0, 1});
  Frame({DeviceEvent::TouchUp(2, {1500, 200})});
  ExpectVec(aim->Direction(), {});
}

TEST_F(StickTest, KeyboardAndMouseFeedTheSticks) {
  Load();
  Frame({DeviceEvent::Key("d", true), DeviceEvent::MouseMove({500, 500})});
  EXPECT_EQ(move->Horizontal(), 1);
  // From the staff (2, 1) to the pointer's world point (5, -5).
  ExpectVec(aim->Direction(), Vec2{3, -6}.Normalized());
  Frame({DeviceEvent::Key("d", false)});
  EXPECT_EQ(move->Horizontal(), 0);
}

TEST_F(StickTest, GamepadAimFollowsTheLastRightStickDirection) {
  Devices::ConnectGamepad(1);
  Load();
  ASSERT_TRUE(InputManager::IsGamepad());
  Frame({DeviceEvent::PadAxis(GamepadAxis::RightY, 1)});
  ExpectVec(aim->Direction(), {0, 1});
  Frame({DeviceEvent::PadAxis(GamepadAxis::RightY, 0)});
  ExpectVec(aim->Direction(), {0, 1});  // the stick resting keeps the last aim
  Frame({DeviceEvent::PadAxis(GamepadAxis::LeftX, -1)});
  EXPECT_EQ(move->Horizontal(), -1);
}

}  // namespace
}  // namespace sw::test

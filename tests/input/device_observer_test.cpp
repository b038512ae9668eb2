// The devices' observer: the events it reports, applied to fresh devices, make the same state
// as the calls a backend made; and a captured state comes back whole.
#include <gtest/gtest.h>

#include <vector>

#include "platform/devices/device_event.h"
#include "platform/devices/devices.h"

namespace sw::test {
namespace {

// Equal sizes plus finding each name of `a` in `b` prove the same key set. The gamepad is not
// compared here, so a caller that cares about it must check it separately.
void ExpectSameState(const Devices::State& a, const Devices::State& b) {
  EXPECT_EQ(a.keys.size(), b.keys.size());
  for (const auto& [name, s] : a.keys) {
    auto it = b.keys.find(name);
    // ASSERT leaves the function at once, so the end iterator is not dereferenced below.
    ASSERT_NE(it, b.keys.end()) << name;
    EXPECT_EQ(s.held, it->second.held) << name;
    EXPECT_EQ(s.down, it->second.down) << name;
    EXPECT_EQ(s.up, it->second.up) << name;
  }
  EXPECT_EQ(a.any_key_down, b.any_key_down);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.mouse_position.x, b.mouse_position.x);
  EXPECT_EQ(a.mouse_position.y, b.mouse_position.y);
  EXPECT_EQ(a.mouse_delta.x, b.mouse_delta.x);
  EXPECT_EQ(a.mouse_delta.y, b.mouse_delta.y);
  EXPECT_EQ(a.mouse_wheel.y, b.mouse_wheel.y);
  for (int i = 0; i < static_cast<int>(MouseButton::Count); ++i)
    EXPECT_EQ(a.mouse_buttons[i].held, b.mouse_buttons[i].held) << i;
  // The loop indexes both lists by the size of `a`, so unequal sizes have to stop here.
  ASSERT_EQ(a.fingers.size(), b.fingers.size());
  for (size_t i = 0; i < a.fingers.size(); ++i) {
    EXPECT_EQ(a.fingers[i].position.x, b.fingers[i].position.x);
    EXPECT_EQ(a.fingers[i].ended, b.fingers[i].ended);
  }
  EXPECT_EQ(a.screen_size.x, b.screen_size.x);
  EXPECT_EQ(a.screen_size.y, b.screen_size.y);
  EXPECT_EQ(a.window_focused, b.window_focused);
  EXPECT_EQ(a.touchscreen, b.touchscreen);
}

// What an SDL frame does to the devices, relative mouse motion and a lost focus included.
void BackendFrame() {
  Devices::SetKey("a", true);
  Devices::SetKey("space", true);
  Devices::SetKey("space", false);
  Devices::AddText("é");
  Devices::MoveMouse({100, 50}, Vec2{7, -3});  // a source's delta unlike the distance moved
  Devices::MoveMouse({120, 40});
  Devices::AddMouseDelta({1, 1});
  Devices::AddMouseWheel({0, -1});
  Devices::SetMouseButton(MouseButton::Right, true);
  Devices::ConnectGamepad(3, "Pad");
  Devices::SetGamepadButton(GamepadButton::South, true);
  Devices::SetGamepadAxis(GamepadAxis::LeftX, 0.5f);
  Devices::TouchDown(9, {10, 10});
  Devices::TouchMove(9, {12, 14});
  Devices::SetScreenSize(1280, 720);
  // Focus is lost while the right button and "a" are down. The "d" press comes afterwards, so it
  // is still held at the end of the frame.
  Devices::SetWindowFocused(false);
  Devices::SetKey("d", true);
}

TEST(DeviceObserver, ReportedEventsRemakeTheState) {
  Devices::Reset();
  std::vector<DeviceEvent> seen;
  Devices::SetObserver([&seen](const DeviceEvent& e) { seen.push_back(e); });
  Devices::BeginFrame();
  BackendFrame();
  // The observer goes before the replay, because anything appended to `seen` while the loop below
  // walks it could invalidate the iterators. It also holds a reference to a local of this test.
  Devices::SetObserver(nullptr);
  const Devices::State made = Devices::Capture();
  EXPECT_FALSE(made.mouse_buttons[static_cast<int>(MouseButton::Right)].held)
      << "the lost focus let go of the button";

  Devices::Reset();
  Devices::BeginFrame();
  for (const DeviceEvent& e : seen) e.Apply();
  ExpectSameState(made, Devices::Capture());
  // ExpectSameState leaves out the axes, so this one is read directly.
  EXPECT_EQ(Devices::GetGamepadAxis(GamepadAxis::LeftX), 0.5f);
  Devices::Reset();
}

TEST(DeviceObserver, ACapturedStateComesBackWhole) {
  Devices::Reset();
  Devices::BeginFrame();
  BackendFrame();
  const Devices::State before = Devices::Capture();
  Devices::Reset();
  // "x" is not in the captured state, so Restore has to replace the keys rather than merge into
  // them for the checks below to hold.
  Devices::SetKey("x", true);
  Devices::Restore(before);
  ExpectSameState(before, Devices::Capture());
  EXPECT_FALSE(Devices::GetKey("x"));
  EXPECT_TRUE(Devices::GetKey("d"));
  Devices::Reset();
}

}  // namespace
}  // namespace sw::test

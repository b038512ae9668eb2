#pragma once
// Shared by the tests that drive an engine through the devices (the input layer, the toolkit,
// the game's widgets): an engine with the scripted device backend, frames whose device events
// arrive at their poll as a player's would, and the usual gestures.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/time.h"
#include "platform/devices/scripted_devices.h"
#include "platform/loop/engine.h"

namespace sw::test {

class DeviceSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Devices::Reset();
    Time::Reset();
    devices.Install(engine);
  }
  void TearDown() override {
    devices.Uninstall();
    Devices::Reset();
  }

  /// One frame of dt seconds; `events` reach the devices at its poll.
  void Frame(std::vector<DeviceEvent> events = {}, float dt = 1.0f / 60.0f) {
    devices.Next(std::move(events));
    engine.Frame(dt);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// A key held for one frame and let go the next.
  void Key(const std::string& key) {
    Frame({DeviceEvent::Key(key, true)});
    Frame({DeviceEvent::Key(key, false)});
  }
  void Pad(GamepadButton b) {
    Frame({DeviceEvent::PadButton(b, true)});
    Frame({DeviceEvent::PadButton(b, false)});
  }
  /// The pointer moved there, then the button pressed and released: three frames.
  void Click(Vec2 at, MouseButton b = MouseButton::Left) {
    Frame({DeviceEvent::MouseMove(at)});
    Frame({DeviceEvent::Mouse(b, true)});
    Frame({DeviceEvent::Mouse(b, false)});
  }

  Engine engine;
  ScriptedDevices devices;
};

}  // namespace sw::test

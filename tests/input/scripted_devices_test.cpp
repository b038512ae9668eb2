// The scripted device backend: what a script queues and what a feeder gives reach the devices
// at the right frame's poll, in order, and the input actions see them that frame.
#include "platform/devices/scripted_devices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "input/input_system.h"
#include "input/inputs.h"
#include "platform/loop/engine.h"

namespace sw::test {
namespace {

using ScriptedDevicesTest = DeviceSceneTest;

TEST_F(ScriptedDevicesTest, QueuedEventsArriveAtTheirFrameAndFeederEventsAfterThem) {
  std::vector<std::string> seen;
  // Frame 2 is queued before frame 0 here: delivery goes by the frame number given to At, not by
  // the order of the calls.
  devices.At(2, {DeviceEvent::Key("a", true)});
  devices.At(0, {DeviceEvent::Key("b", true), DeviceEvent::Key("b", false)});
  // The feeder is asked at each poll and holds `seen` by reference, so it goes on adding entries
  // for as long as frames run.
  devices.SetFeeder([&](long frame) {
    // Runs after the queued events of its frame: "a" is already down at frame 2.
    seen.push_back(std::to_string(frame) + (Devices::GetKey("a") ? " a held" : ""));
    // The release is applied after the feeder returns, so frame 3 still logs "a held" although
    // GetKeyUp("a") is true once that frame is over.
    if (frame == 3) return std::vector<DeviceEvent>{DeviceEvent::Key("a", false)};
    // Both returns spell out the vector type, because a lambda without a declared return type must
    // deduce the same type from each.
    return std::vector<DeviceEvent>{};
  });
  Frame();
  EXPECT_TRUE(Devices::GetKeyDown("b") && Devices::GetKeyUp("b")) << "a tap inside one frame";
  EXPECT_FALSE(Devices::GetKey("b"));
  Frame();
  EXPECT_FALSE(Devices::GetKeyDown("b")) << "a new frame clears the edges";
  Frame();
  EXPECT_TRUE(Devices::GetKeyDown("a"));
  Frame();
  EXPECT_TRUE(Devices::GetKeyUp("a"));
  // Compared before another Frame runs, since that poll would add an entry for frame 4.
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2 a held", "3 a held"}));
  // Four polls have run, numbered 0 to 3, so frame() gives the number of the next one.
  EXPECT_EQ(devices.frame(), 4);

  devices.At(1, {DeviceEvent::Key("c", true)});  // a frame gone by: the next poll has it
  Frame();
  EXPECT_TRUE(Devices::GetKeyDown("c"));

  devices.Uninstall();
  // "c" is still held from the frame before, so this release, if it were delivered, would turn the
  // check below false.
  devices.Next({DeviceEvent::Key("c", false)});
  Frame();
  EXPECT_TRUE(Devices::GetKey("c")) << "an uninstalled backend polls no more";
}

TEST_F(ScriptedDevicesTest, EveryKindOfEventChangesItsDevice) {
  struct Case {
    const char* name;
    std::vector<DeviceEvent> events;
    std::function<bool()> holds;
  };
  const Case cases[] = {
      {"key", {DeviceEvent::Key("space", true)}, [] { return Devices::GetKey("space"); }},
      {"text",
       {DeviceEvent::Text("ã"), DeviceEvent::Text("o")},
       [] { return Devices::textInput() == "ão"; }},
      {"mouse move",
       {DeviceEvent::MouseMove({10, 20}), DeviceEvent::MouseMove({13, 24})},
       [] {
         // The delta adds up over the frame: from (0, 0) the steps are (10, 20) and (3, 4), which
         // sum to (13, 24).
         return Devices::mousePosition() == Vec2(13, 24) && Devices::mouseDelta() == Vec2(13, 24);
       }},
      {"mouse delta",
       {DeviceEvent::MouseDelta({2, -1})},
       [] { return Devices::mouseDelta() == Vec2(2, -1) && Devices::mousePosition() == Vec2(); }},
      {"mouse button",
       {DeviceEvent::Mouse(MouseButton::Right, true)},
       [] { return Devices::GetMouseButtonDown(MouseButton::Right); }},
      {"wheel", {DeviceEvent::Wheel({0, -2})}, [] { return Devices::mouseWheel() == Vec2(0, -2); }},
      {"pad plugged in",
       {DeviceEvent::PadConnect(4, "Pad")},
       [] { return Devices::gamepadId() == 4 && Devices::gamepadName() == "Pad"; }},
      {"pad unplugged",
       {DeviceEvent::PadConnect(4), DeviceEvent::PadDisconnect(4)},
       [] { return !Devices::gamepadConnected(); }},
      {"pad button",
       {DeviceEvent::PadConnect(4), DeviceEvent::PadButton(GamepadButton::North, true)},
       [] { return Devices::GetGamepadButtonDown(GamepadButton::North); }},
      {"pad axis of a second pad",
       {DeviceEvent::PadConnect(4), DeviceEvent::PadConnect(5),
        DeviceEvent::PadAxis(GamepadAxis::LeftX, 0.5f, 5),
        DeviceEvent::PadAxis(GamepadAxis::LeftY, 0.25f)},
       [] {
         // Pad 4 was plugged in first and stays the one being read: the 0.5 sent to pad 5 does not
         // show, while the event without a pad id reaches pad 4.
         return Devices::GetGamepadAxis(GamepadAxis::LeftX) == 0 &&
                Devices::GetGamepadAxis(GamepadAxis::LeftY) == 0.25f;
       }},
      {"touch",
       {DeviceEvent::TouchDown(9, {5, 5}), DeviceEvent::TouchMove(9, {8, 9})},
       [] {
         // A move in the same frame changes position but leaves began set and start_position at
         // the touch-down point.
         const Finger* f = Devices::FindFinger(9);
         return f && f->began && f->position == Vec2(8, 9) && f->start_position == Vec2(5, 5);
       }},
      {"keys down this frame",
       {DeviceEvent::Key("k", true), DeviceEvent::Key("j", true), DeviceEvent::Key("j", false)},
       [] {
         // Sorted so that the check does not depend on the order of KeysDown; "j" counts as
         // pressed although it was released in the same frame.
         auto down = Devices::KeysDown();
         std::sort(down.begin(), down.end());
         return down == std::vector<std::string>{"j", "k"};
       }},
      {"focus lost lets go of what was held",
       {DeviceEvent::Key("space", true), DeviceEvent::Mouse(MouseButton::Left, true),
        DeviceEvent::Focus(false)},
       [] {
         return !Devices::windowFocused() && !Devices::GetKey("space") &&
                !Devices::GetMouseButton(MouseButton::Left);
       }},
      {"focus back",
       {DeviceEvent::Focus(false), DeviceEvent::Focus(true)},
       [] { return Devices::windowFocused(); }},
      {"touch lifted",
       {DeviceEvent::TouchDown(9, {5, 5}), DeviceEvent::TouchUp(9, {6, 5})},
       [] {
         // A lifted finger can no longer be found by id, yet it stays in the list for this frame
         // with ended set, so the lift can be noticed.
         const auto& f = Devices::fingers();
         return !Devices::FindFinger(9) && f.size() == 1 && f[0].id == 9 && f[0].ended;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Device state is static and would leak between cases: "mouse delta" expects the pointer at
    // (0, 0), but the case before it leaves it at (13, 24).
    Devices::Reset();
    Frame(c.events);
    EXPECT_TRUE(c.holds());
  }
}

// The input actions update in the input phase after the poll, so a fed press is seen that frame.
TEST_F(ScriptedDevicesTest, ActionsSeeAFedPressInTheSameFrame) {
  Inputs inputs(Inputs::DefaultJson());
  inputs.Enable();
  InputSystem::Install(engine);
  Frame({DeviceEvent::Key("space", true)});
  EXPECT_TRUE(inputs.Main().Jump()->IsPressed());
  Frame({DeviceEvent::Key("space", false)});
  EXPECT_FALSE(inputs.Main().Jump()->IsPressed());
  // The engine belongs to the fixture and outlives this test body, so the system is taken out
  // before it ends.
  InputSystem::Uninstall(engine);
}

}  // namespace
}  // namespace sw::test

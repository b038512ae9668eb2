#pragma once
// DeviceEvent: one thing done with a device (a key pressed, the mouse moved, a pad plugged in, a
// finger lifted), as a value. Scripts and player programs hand these to the scripted backend,
// which applies them at a frame's poll the way the SDL backend applies SDL's events.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/math.h"
#include "platform/devices/devices.h"

namespace sw {

struct DeviceEvent {
  enum class Kind {
    Key,
    Text,
    MouseMove,
    MouseDelta,
    MouseButton,
    MouseWheel,
    GamepadConnect,
    GamepadDisconnect,
    GamepadButton,
    GamepadAxis,
    TouchDown,
    TouchMove,
    TouchUp,
    WindowFocus
  };

  Kind kind = Kind::Key;
  /// The key's control name, the typed text, or the gamepad's name.
  std::string name{};
  /// Pressed (true) or released: keys and buttons.
  bool down = false;
  /// Window pixels for the mouse and fingers; the amount of a relative motion or of the wheel.
  Vec2 position{};
  sw::MouseButton mouse_button = sw::MouseButton::Left;
  sw::GamepadButton pad_button = sw::GamepadButton::South;
  sw::GamepadAxis pad_axis = sw::GamepadAxis::LeftX;
  /// An axis value.
  float value = 0;
  /// A gamepad's id (-1: the gamepad) or a finger's id.
  int64_t id = -1;

  /// A key pressed or released, by control name ("space", "a", "leftArrow").
  static DeviceEvent Key(std::string key, bool pressed) {
    return {.kind = Kind::Key, .name = std::move(key), .down = pressed};
  }
  /// Text typed (UTF-8), as a text field receives it.
  static DeviceEvent Text(std::string utf8) {
    return {.kind = Kind::Text, .name = std::move(utf8)};
  }
  /// The pointer moved to a place (its movement counts from where it was)...
  static DeviceEvent MouseMove(Vec2 to) { return {.kind = Kind::MouseMove, .position = to}; }
  /// ...or by an amount, with no new place (relative motion).
  static DeviceEvent MouseDelta(Vec2 by) { return {.kind = Kind::MouseDelta, .position = by}; }
  static DeviceEvent Mouse(sw::MouseButton b, bool pressed) {
    return {.kind = Kind::MouseButton, .down = pressed, .mouse_button = b};
  }
  /// Wheel notches; y > 0 scrolls up.
  static DeviceEvent Wheel(Vec2 notches) { return {.kind = Kind::MouseWheel, .position = notches}; }
  static DeviceEvent PadConnect(int pad, std::string pad_name = "Gamepad") {
    return {.kind = Kind::GamepadConnect, .name = std::move(pad_name), .id = pad};
  }
  static DeviceEvent PadDisconnect(int pad) { return {.kind = Kind::GamepadDisconnect, .id = pad}; }
  static DeviceEvent PadButton(sw::GamepadButton b, bool pressed, int pad = -1) {
    return {.kind = Kind::GamepadButton, .down = pressed, .pad_button = b, .id = pad};
  }
  static DeviceEvent PadAxis(sw::GamepadAxis a, float v, int pad = -1) {
    return {.kind = Kind::GamepadAxis, .pad_axis = a, .value = v, .id = pad};
  }
  /// A finger touching down, moving and lifting, in window pixels.
  static DeviceEvent TouchDown(int64_t f, Vec2 at) { return Touch(Kind::TouchDown, f, at); }
  static DeviceEvent TouchMove(int64_t f, Vec2 at) { return Touch(Kind::TouchMove, f, at); }
  static DeviceEvent TouchUp(int64_t f, Vec2 at) { return Touch(Kind::TouchUp, f, at); }

  /// The window gained (true) or lost the input focus.
  static DeviceEvent Focus(bool focused) { return {.kind = Kind::WindowFocus, .down = focused}; }

  /// Changes the device state as the event says.
  void Apply() const;

 private:
  static DeviceEvent Touch(Kind phase, int64_t finger, Vec2 at) {
    return {.kind = phase, .position = at, .id = finger};
  }
};

}  // namespace sw

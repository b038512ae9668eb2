/*
 * Turns control path text into a small descriptor and samples the shared device state through it.
 * Parse splits the text into a device name and a control name and keeps a kind plus either a key
 * name or an index. Read then switches on that kind and asks Devices for the current state, so the
 * path is not taken apart again at each poll. Results come back as a Vec2 in both cases, with
 * single values in x and y left at 0.
 */
#include "input/input_control.h"

#include <algorithm>
#include <cctype>

#include "platform/devices/devices.h"

namespace sw {

namespace {

// The size test has to come first, because std::equal reads as many characters from b as a holds.
// The casts matter too: std::tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Device names match in any case, unlike the keyboard and mouse control names compared in Parse:
// "<keyboard>/anyKey" works, but "<Keyboard>/anykey" becomes a plain key called "anykey".
DeviceKind DeviceFromName(std::string_view name) {
  if (EqualsNoCase(name, "Keyboard")) return DeviceKind::Keyboard;
  if (EqualsNoCase(name, "Mouse") || EqualsNoCase(name, "Pointer")) return DeviceKind::Mouse;
  if (EqualsNoCase(name, "Gamepad") || EqualsNoCase(name, "Joystick")) return DeviceKind::Gamepad;
  return DeviceKind::Unknown;
}

// Either flag is enough, so a press reported as down but not as held still reads 1.
float Held(const ButtonState& s) {
  return s.held || s.down ? 1.0f : 0.0f;
}

}  // namespace

InputControl InputControl::Parse(std::string_view path, std::string* error) {
  InputControl c;
  c.path_ = std::string(path);
  // Clearing the kind is what makes valid() false. The path stays, and so does a device already
  // recognised: "<Mouse>/foo" gives an invalid control whose device() is still Mouse.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    c.kind_ = Kind::None;
    return c;
  };
  // The size test also keeps front() from being called on an empty path.
  if (path.size() < 3 || path.front() != '<')
    return fail("not a control path: \"" + c.path_ + "\"");
  size_t close = path.find('>');
  if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/')
    return fail("not a control path: \"" + c.path_ + "\"");
  // In "<Mouse>/delta" the '>' sits at 6, so the device is the 5 characters from 1 and the control
  // starts at 8.
  c.device_ = DeviceFromName(path.substr(1, close - 1));
  std::string_view control = path.substr(close + 2);
  switch (c.device_) {
    case DeviceKind::Keyboard:
      if (control == "anyKey") {
        c.kind_ = Kind::AnyKey;
      } else {
        c.kind_ = Kind::Key;
        // The key name is stored as written and not checked here; Read hands it to Devices::Key.
        c.key_ = std::string(control);
      }
      return c;
    case DeviceKind::Mouse:
      if (control == "leftButton" || control == "press") {
        c.kind_ = Kind::MouseButton, c.index_ = static_cast<int>(MouseButton::Left);
      } else if (control == "rightButton") {
        c.kind_ = Kind::MouseButton, c.index_ = static_cast<int>(MouseButton::Right);
      } else if (control == "middleButton") {
        c.kind_ = Kind::MouseButton, c.index_ = static_cast<int>(MouseButton::Middle);
      } else if (control == "delta") {
        c.kind_ = Kind::MouseDelta, c.vector_ = true;
      } else if (control == "scroll") {
        c.kind_ = Kind::MouseScroll, c.vector_ = true;
      } else {
        return fail("unknown mouse control in \"" + c.path_ + "\"");
      }
      return c;
    case DeviceKind::Gamepad:
      // The first match wins: sticks and the whole d-pad, then buttons, then axes.
      if (control == "leftStick" || control == "rightStick") {
        c.kind_ = Kind::PadStick, c.vector_ = true, c.index_ = control == "leftStick" ? 0 : 1;
      } else if (control == "dpad") {
        c.kind_ = Kind::PadDpad, c.vector_ = true;
      } else if (auto b = Devices::GamepadButtonFromName(control)) {
        c.kind_ = Kind::PadButton, c.index_ = static_cast<int>(*b);
      } else if (auto a = Devices::GamepadAxisFromName(control)) {
        c.kind_ = Kind::PadAxis, c.index_ = static_cast<int>(*a);
      } else {
        return fail("unknown gamepad control in \"" + c.path_ + "\"");
      }
      return c;
    case DeviceKind::Unknown:
      break;
  }
  return fail("unknown device in \"" + c.path_ + "\"");
}

Vec2 InputControl::Read() const {
  switch (kind_) {
    case Kind::None:
      return {};
    case Kind::Key:
      return {Held(Devices::Key(key_)), 0};
    case Kind::AnyKey:
      return {Devices::keyboardPresent() && (Devices::anyKeyHeld() || Devices::anyKeyDown()) ? 1.0f
                                                                                             : 0.0f,
              0};
    case Kind::MouseButton:
      return {Held(Devices::MouseButtonState(static_cast<MouseButton>(index_))), 0};
    case Kind::MouseDelta: {
      // The device keeps window axes (y down); controls read y up like the arena and the sticks.
      Vec2 d = Devices::mousePresent() ? Devices::mouseDelta() : Vec2{};
      return {d.x, -d.y};
    }
    // The wheel is passed on unflipped, unlike the delta above.
    case Kind::MouseScroll:
      return Devices::mousePresent() ? Devices::mouseWheel() : Vec2{};
    case Kind::PadButton:
      return {Held(Devices::GamepadButtonState(static_cast<GamepadButton>(index_))), 0};
    case Kind::PadAxis:
      return {Devices::GetGamepadAxis(static_cast<GamepadAxis>(index_)), 0};
    case Kind::PadStick:
      return index_ == 0 ? Devices::leftStick() : Devices::rightStick();
    case Kind::PadDpad: {
      // Opposite directions cancel to 0. Up and right together give (1, 1), whose length is about
      // 1.41, as nothing is normalised here.
      auto on = [](GamepadButton b) { return Held(Devices::GamepadButtonState(b)); };
      return {on(GamepadButton::DpadRight) - on(GamepadButton::DpadLeft),
              on(GamepadButton::DpadUp) - on(GamepadButton::DpadDown)};
    }
  }
  return {};
}

}  // namespace sw

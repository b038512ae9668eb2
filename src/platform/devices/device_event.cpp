/*
 * Turns a device event held as a value into the matching call on Devices, passing on just the
 * fields its kind uses. Devices then applies its own rules, so an event can change nothing, such
 * as a button of an absent pad.
 */
#include "platform/devices/device_event.h"

namespace sw {

void DeviceEvent::Apply() const {
  // Pads are addressed by int, while fingers below use the full 64-bit id. A value of -1 survives
  // the cast and picks the first connected pad for buttons and axes.
  const int pad = static_cast<int>(id);
  switch (kind) {
    case Kind::Key:
      Devices::SetKey(name, down);
      break;
    case Kind::Text:
      Devices::AddText(name);
      break;
    case Kind::MouseMove:
      Devices::MoveMouse(position);
      break;
    case Kind::MouseDelta:
      Devices::AddMouseDelta(position);
      break;
    case Kind::MouseButton:
      Devices::SetMouseButton(mouse_button, down);
      break;
    case Kind::MouseWheel:
      Devices::AddMouseWheel(position);
      break;
    case Kind::GamepadConnect:
      Devices::ConnectGamepad(pad, name);
      break;
    case Kind::GamepadDisconnect:
      Devices::DisconnectGamepad(pad);
      break;
    case Kind::GamepadButton:
      Devices::SetGamepadButton(pad_button, down, pad);
      break;
    case Kind::GamepadAxis:
      Devices::SetGamepadAxis(pad_axis, value, pad);
      break;
    case Kind::TouchDown:
      Devices::TouchDown(id, position);
      break;
    case Kind::TouchMove:
      Devices::TouchMove(id, position);
      break;
    case Kind::TouchUp:
      Devices::TouchUp(id, position);
      break;
    case Kind::WindowFocus:
      Devices::SetWindowFocused(down);
      break;
  }
}

}  // namespace sw

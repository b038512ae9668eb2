#pragma once
// InputControl: one device control named by a control path ("<Keyboard>/w", "<Gamepad>/leftStick",
// "<Mouse>/delta"), read from the device state each input update.
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace sw {

enum class DeviceKind { Unknown, Keyboard, Mouse, Gamepad };

class InputControl {
 public:
  /// Parses a control path; an unknown device or control gives an invalid control and a reason.
  static InputControl Parse(std::string_view path, std::string* error = nullptr);

  bool valid() const { return kind_ != Kind::None; }
  DeviceKind device() const { return device_; }
  /// Whether the control reads a 2D vector (sticks, d-pad, mouse delta) or a single value.
  bool isVector() const { return vector_; }
  const std::string& path() const { return path_; }

  /// The current value: a vector in x and y (y up), or a single value in x.
  Vec2 Read() const;
  /// How strongly the control is actuated: the vector's length or the value's size.
  float Magnitude() const { return MagnitudeOf(Read()); }
  float MagnitudeOf(Vec2 v) const { return vector_ ? v.Magnitude() : std::fabs(v.x); }

 private:
  enum class Kind {
    None,
    Key,
    AnyKey,
    MouseButton,
    MouseDelta,
    MouseScroll,
    PadButton,
    PadAxis,
    PadStick,
    PadDpad
  };
  Kind kind_ = Kind::None;
  DeviceKind device_ = DeviceKind::Unknown;
  bool vector_ = false;
  int index_ = 0;  // button, axis or stick (0 left, 1 right)
  std::string key_;
  std::string path_;
};

}  // namespace sw

/*
 * Keeps the input state of the whole process in static members, turning events into held flags and
 * edges that last one frame. Button changes go through one helper that records an edge only when
 * the held state really changes. Starting a frame clears edges and movement but keeps what is
 * held, so it must come before that frame's events, and readers come after them. Reads of an
 * absent keyboard or gamepad give idle values.
 */
#include "platform/devices/devices.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sw {

namespace {

// Indexed by the enum's value, so the order must follow GamepadButton; a name out of place would
// resolve to the wrong button.
constexpr std::array<std::string_view, static_cast<int>(GamepadButton::Count)> kButtonNames = {
    "buttonSouth", "buttonEast",   "buttonWest",    "buttonNorth",    "select",
    "start",       "leftShoulder", "rightShoulder", "leftStickPress", "rightStickPress",
    "dpad/up",     "dpad/down",    "dpad/left",     "dpad/right"};

constexpr std::array<std::string_view, static_cast<int>(GamepadAxis::Count)> kAxisNames = {
    "leftStick/x", "leftStick/y", "rightStick/x", "rightStick/y", "leftTrigger", "rightTrigger"};

void ClearEdges(ButtonState& s) {
  s.down = s.up = false;
}

}  // namespace

void Devices::Press(ButtonState& s, bool down) {
  if (down == s.held) return;  // key repeat, or a release of something never pressed
  // Only the matching edge is set and the other is left alone, so a press and release within one
  // frame end with held false and both edges true.
  s.held = down;
  (down ? s.down : s.up) = true;
}

void Devices::BeginFrame() {
  for (auto& [name, s] : keys_) ClearEdges(s);
  any_key_down_ = false;
  text_.clear();
  mouse_delta_ = {};
  mouse_wheel_ = {};
  for (auto& b : mouse_buttons_) ClearEdges(b);
  for (auto& p : pads_)
    for (auto& b : p.buttons) ClearEdges(b);
  // Lifted fingers stay listed through the frame in which they ended and are dropped only here.
  std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
  for (auto& f : fingers_) {
    f.began = false;
    f.delta = {};
  }
}

void Devices::Reset() {
  keyboard_present_ = mouse_present_ = true;
  touchscreen_ = false;
  keys_.clear();
  any_key_down_ = false;
  text_.clear();
  mouse_position_ = mouse_delta_ = mouse_wheel_ = {};
  for (auto& b : mouse_buttons_) b = {};
  pads_.clear();
  fingers_.clear();
  screen_size_ = {1920, 1080};
  window_focused_ = true;
}

void Devices::SetWindowFocused(bool focused) {
  window_focused_ = focused;
  if (!focused) ReleaseAll();
}

std::vector<std::string> Devices::KeysDown() {
  std::vector<std::string> out;
  if (!keyboard_present_) return out;
  // Released keys keep their entries in the map, hence the test of the edge. The map is unordered,
  // so the names come in no particular order.
  for (const auto& [name, state] : keys_)
    if (state.down) out.push_back(name);
  return out;
}

// ---- Keyboard ----------------------------------------------------------------------------

void Devices::SetKeyboardPresent(bool present) {
  keyboard_present_ = present;
  // Dropping the entries forgets held keys without giving them an up edge.
  if (!present) keys_.clear();
}

ButtonState Devices::Key(std::string_view name) {
  if (!keyboard_present_) return {};
  // Uses find because operator[] would add an entry for every name merely asked about.
  auto it = keys_.find(std::string(name));
  return it == keys_.end() ? ButtonState{} : it->second;
}

bool Devices::anyKeyHeld() {
  return std::any_of(keys_.begin(), keys_.end(), [](const auto& k) { return k.second.held; });
}

void Devices::SetKey(std::string_view name, bool down) {
  if (!keyboard_present_ || name.empty()) return;
  ButtonState& s = keys_[std::string(name)];
  // Read before Press changes it, so a repeated down of a held key does not count as a new key
  // press.
  bool was = s.held;
  Press(s, down);
  if (down && !was) any_key_down_ = true;
}

void Devices::ReleaseAll() {
  // Going through Press gives an up edge to what was held and leaves the rest untouched.
  for (auto& [name, s] : keys_) Press(s, false);
  for (auto& b : mouse_buttons_) Press(b, false);
}

// ---- Mouse -------------------------------------------------------------------------------

void Devices::SetMousePresent(bool present) {
  mouse_present_ = present;
  if (!present) {
    mouse_delta_ = mouse_wheel_ = {};
    for (auto& b : mouse_buttons_) b = {};
  }
}

void Devices::MoveMouse(Vec2 position, std::optional<Vec2> delta) {
  if (!mouse_present_) return;
  // Must run before the position is replaced. Moves add up over the frame: x going from 10 to 15
  // and then to 12 leaves a delta of 2.
  mouse_delta_ += delta ? *delta : position - mouse_position_;
  mouse_position_ = position;
}

void Devices::SetMouseButton(MouseButton b, bool down) {
  if (!mouse_present_ || b == MouseButton::Count) return;
  Press(mouse_buttons_[Index(b)], down);
}

// ---- Gamepads ----------------------------------------------------------------------------

Devices::Pad* Devices::FindPad(int id) {
  // A negative id means the pad at the front, the earliest connected of those still present. The
  // pointer goes into the vector, so connecting or disconnecting a pad can invalidate it.
  if (id < 0) return pads_.empty() ? nullptr : &pads_.front();
  for (auto& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

const std::string& Devices::gamepadName() {
  // A static empty string gives the returned reference something lasting to refer to when no pad
  // is connected.
  static const std::string kNone;
  return pads_.empty() ? kNone : pads_.front().name;
}

ButtonState Devices::GamepadButtonState(GamepadButton b) {
  const Pad* p = FindPad(-1);
  if (!p || b == GamepadButton::Count) return {};
  return p->buttons[static_cast<int>(b)];
}

float Devices::GetGamepadAxis(GamepadAxis a) {
  const Pad* p = FindPad(-1);
  if (!p || a == GamepadAxis::Count) return 0;
  return p->axes[static_cast<int>(a)];
}

Vec2 Devices::Stick(GamepadAxis x, GamepadAxis y) {
  Vec2 v{GetGamepadAxis(x), GetGamepadAxis(y)};
  float m = v.Magnitude();
  // Shortens only vectors longer than 1: (1, 1) becomes about (0.71, 0.71), while (0.5, 0) stays
  // as it is. A centred stick is never divided by its zero length.
  return m > 1 ? v * (1 / m) : v;
}

bool Devices::GamepadAnyActuated(float threshold) {
  const Pad* p = FindPad(-1);
  if (!p) return false;
  // The down edge counts as well, so a tap that began and ended within this frame is noticed.
  // Buttons ignore the threshold.
  for (const auto& b : p->buttons)
    if (b.held || b.down) return true;
  if (GetGamepadAxis(GamepadAxis::LeftTrigger) >= threshold) return true;
  if (GetGamepadAxis(GamepadAxis::RightTrigger) >= threshold) return true;
  return leftStick().Magnitude() >= threshold || rightStick().Magnitude() >= threshold;
}

void Devices::ConnectGamepad(int id, std::string name) {
  // Negative ids are refused because lookups reserve them for the current gamepad.
  if (id < 0 || FindPad(id)) return;
  Pad p;
  p.id = id;
  p.name = std::move(name);
  pads_.push_back(std::move(p));
}

void Devices::DisconnectGamepad(int id) {
  // Erasing keeps the order of the others, so when the front pad leaves, the next one connected
  // takes over with its own state.
  std::erase_if(pads_, [id](const Pad& p) { return p.id == id; });
}

void Devices::SetGamepadButton(GamepadButton b, bool down, int id) {
  Pad* p = FindPad(id);
  if (!p || b == GamepadButton::Count) return;
  Press(p->buttons[static_cast<int>(b)], down);
}

void Devices::SetGamepadAxis(GamepadAxis a, float value, int id) {
  Pad* p = FindPad(id);
  // NaN and infinities are dropped and the axis keeps its last value.
  if (!p || a == GamepadAxis::Count || !std::isfinite(value)) return;
  bool trigger = a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger;
  // Triggers have no negative side: -0.2 becomes 0 for a trigger but stays -0.2 for a stick.
  p->axes[static_cast<int>(a)] = Clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

std::optional<GamepadButton> Devices::GamepadButtonFromName(std::string_view name) {
  for (size_t i = 0; i < kButtonNames.size(); ++i)
    if (kButtonNames[i] == name) return static_cast<GamepadButton>(i);
  return std::nullopt;
}

std::optional<GamepadAxis> Devices::GamepadAxisFromName(std::string_view name) {
  for (size_t i = 0; i < kAxisNames.size(); ++i)
    if (kAxisNames[i] == name) return static_cast<GamepadAxis>(i);
  return std::nullopt;
}

// ---- Touch -------------------------------------------------------------------------------

const Finger* Devices::FindFinger(int64_t id) {
  // Skips lifted fingers, so an id reused within the same frame starts a new finger while the old
  // entry is still listed.
  for (auto& f : fingers_)
    if (f.id == id && !f.ended) return &f;
  return nullptr;
}

void Devices::TouchDown(int64_t id, Vec2 position) {
  touchscreen_ = true;
  // A second down for a finger already touching counts as a move, keeping its start position and
  // avoiding a duplicate entry.
  if (FindFinger(id)) return TouchMove(id, position);
  Finger f;
  f.id = id;
  f.position = f.start_position = position;
  f.began = true;
  fingers_.push_back(f);
}

void Devices::TouchMove(int64_t id, Vec2 position) {
  for (auto& f : fingers_)
    if (f.id == id && !f.ended) {
      // Measured from the old position, so it comes before the update; several moves in a frame
      // add up.
      f.delta += position - f.position;
      f.position = position;
      return;
    }
}

void Devices::TouchUp(int64_t id, Vec2 position) {
  for (auto& f : fingers_)
    if (f.id == id && !f.ended) {
      f.delta += position - f.position;
      f.position = position;
      // The finger is marked, not erased, so readers can still see where it lifted this frame.
      f.ended = true;
      return;
    }
}

// ---- Window ------------------------------------------------------------------------------

void Devices::SetScreenSize(int width, int height) {
  // A size that is not positive leaves the last good one in place, so screenSize() never reports a
  // zero or negative side.
  if (width <= 0 || height <= 0) return;
  screen_size_ = {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace sw

#pragma once
// Devices: the class-wide state of the keyboard, mouse, game controllers and touch screen.
// A backend fills it once per frame: SDL's from real events in a window, the scripted one
// (scripted_devices.h) from queued or fed events when headless, under test or for the built-in
// player. Nothing here includes SDL, so game code and tests can read it headless.
//
// A frame goes: BeginFrame() (clears this frame's edges, deltas and typed text), then events
// (SetKey, MoveMouse, SetGamepadButton, TouchDown...), then everyone reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"

namespace sw {

/// Held now, and the edges of this frame. A tap inside one frame reads down and up, not held.
struct ButtonState {
  bool held = false;
  bool down = false;  // went down this frame
  bool up = false;    // went up this frame
};

enum class MouseButton { Left, Right, Middle, Count };

/// The standard gamepad layout; names as in control paths ("buttonSouth", "start", ...).
enum class GamepadButton {
  South,
  East,
  West,
  North,
  Select,
  Start,
  LeftShoulder,
  RightShoulder,
  LeftStickPress,
  RightStickPress,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

/// Stick axes read -1..1 with +y up; triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// One finger on the touch screen, in window pixels (origin top left, y down).
struct Finger {
  int64_t id = 0;
  Vec2 position;
  Vec2 start_position;  // where it touched down
  Vec2 delta;           // movement this frame
  bool began = false;   // touched down this frame
  bool ended = false;   // lifted this frame (listed for this one frame, then dropped)
};

class Devices {
 public:
  // ---- Frame -------------------------------------------------------------------------------
  /// Starts a frame: clears the down/up edges, mouse delta and wheel, typed text, lifted
  /// fingers. The backend calls it before pumping events; tests call it between frames.
  static void BeginFrame();
  /// Forgets everything: no keys, no buttons, no gamepads, no fingers, devices present.
  static void Reset();

  // ---- Keyboard (keys by control name: "a".."z", "0".."9", "space", "escape", "enter",
  // "tab", "backspace", "delete", "upArrow", "downArrow", "leftArrow", "rightArrow",
  // "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt", "home", "end",
  // "pageUp", "pageDown", "f1".."f12", the punctuation and numpad keys ("comma", "numpad5",
  // ...); a key without a name is "scancode<n>"; keys sit where they are on a US layout) -------
  /// False when the system has no keyboard; an absent keyboard reads as idle.
  static bool keyboardPresent() { return keyboard_present_; }
  static void SetKeyboardPresent(bool present);
  static ButtonState Key(std::string_view name);
  /// Held now.
  static bool GetKey(std::string_view name) { return Key(name).held; }
  static bool GetKeyDown(std::string_view name) { return Key(name).down; }
  static bool GetKeyUp(std::string_view name) { return Key(name).up; }
  /// Some key went down this frame.
  static bool anyKeyDown() { return any_key_down_; }
  /// The names of the keys that went down this frame.
  static std::vector<std::string> KeysDown();
  /// Some key is held now.
  static bool anyKeyHeld();
  /// UTF-8 text typed this frame, for text fields.
  static const std::string& textInput() { return text_; }
  /// A key event (injection or backend). Repeated downs of a held key are ignored.
  static void SetKey(std::string_view name, bool down);
  static void AddText(std::string_view utf8) { text_ += utf8; }
  /// Releases every key and mouse button (the window lost focus).
  static void ReleaseAll();

  // ---- Mouse (window pixels, origin top left, y down) --------------------------------------
  static bool mousePresent() { return mouse_present_; }
  static void SetMousePresent(bool present);
  static Vec2 mousePosition() { return mouse_position_; }
  /// Movement this frame in pixels (y down, like the position).
  static Vec2 mouseDelta() { return mouse_delta_; }
  /// Wheel this frame; y > 0 scrolls up/away.
  static Vec2 mouseWheel() { return mouse_wheel_; }
  static ButtonState MouseButtonState(MouseButton b) { return mouse_buttons_[Index(b)]; }
  static bool GetMouseButton(MouseButton b) { return MouseButtonState(b).held; }
  static bool GetMouseButtonDown(MouseButton b) { return MouseButtonState(b).down; }
  static bool GetMouseButtonUp(MouseButton b) { return MouseButtonState(b).up; }
  /// Moves the pointer to `position`; the movement (`delta` when the source knows it, else the
  /// distance from the last position) adds to this frame's delta.
  static void MoveMouse(Vec2 position, std::optional<Vec2> delta = std::nullopt);
  /// Adds movement without a new position (relative motion).
  static void AddMouseDelta(Vec2 delta) { mouse_delta_ += delta; }
  static void SetMouseButton(MouseButton b, bool down);
  static void AddMouseWheel(Vec2 wheel) { mouse_wheel_ += wheel; }

  // ---- Gamepads: any number may be connected and unplugged at any time; the first one
  // connected that is still there is "the gamepad" that every read below refers to. ---------
  static bool gamepadConnected() { return !pads_.empty(); }
  /// Id of the gamepad, or -1.
  static int gamepadId() { return pads_.empty() ? -1 : pads_.front().id; }
  static const std::string& gamepadName();
  static int gamepadCount() { return static_cast<int>(pads_.size()); }
  static ButtonState GamepadButtonState(GamepadButton b);
  static bool GetGamepadButton(GamepadButton b) { return GamepadButtonState(b).held; }
  static bool GetGamepadButtonDown(GamepadButton b) { return GamepadButtonState(b).down; }
  static float GetGamepadAxis(GamepadAxis a);
  /// A stick as a vector in the unit disc: many pads report a full diagonal as (1, 1), which
  /// would otherwise move faster than a full push straight ahead.
  static Vec2 leftStick() { return Stick(GamepadAxis::LeftX, GamepadAxis::LeftY); }
  static Vec2 rightStick() { return Stick(GamepadAxis::RightX, GamepadAxis::RightY); }
  /// Whether any control of the gamepad is actuated at least `threshold`: a button, a trigger,
  /// the d-pad or a stick (by its deflection).
  static bool GamepadAnyActuated(float threshold);
  /// Plugs in a pad under an id (no change when the id is already connected).
  static void ConnectGamepad(int id, std::string name = "Gamepad");
  static void DisconnectGamepad(int id);
  /// Sets a control of pad `id` (-1: the gamepad). Values of absent pads are ignored.
  static void SetGamepadButton(GamepadButton b, bool down, int id = -1);
  static void SetGamepadAxis(GamepadAxis a, float value, int id = -1);
  /// "buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "select", "start",
  /// "leftShoulder", "rightShoulder", "leftStickPress", "rightStickPress", "dpad/up",
  /// "dpad/down", "dpad/left", "dpad/right".
  static std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
  /// "leftStick/x", "leftStick/y", "rightStick/x", "rightStick/y", "leftTrigger", "rightTrigger".
  static std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

  // ---- Touch -------------------------------------------------------------------------------
  /// True once the system reports a touch screen (or a test says so).
  static bool touchscreen() { return touchscreen_; }
  static void SetTouchscreen(bool present) { touchscreen_ = present; }
  /// Fingers down now, plus those lifted this frame (ended).
  static const std::vector<Finger>& fingers() { return fingers_; }
  static const Finger* FindFinger(int64_t id);
  static void TouchDown(int64_t id, Vec2 position);
  static void TouchMove(int64_t id, Vec2 position);
  static void TouchUp(int64_t id, Vec2 position);

  // ---- Window ------------------------------------------------------------------------------
  /// Size of the window's drawable area in pixels (1920 x 1080 until a window says otherwise).
  static Vec2 screenSize() { return screen_size_; }
  static void SetScreenSize(int width, int height);
  /// Fired when the window's size changes (resize, full screen on or off) with the new size.
  static inline Event<int, int> windowResized;
  /// Whether the game's window has the input focus (always, without a window).
  static bool windowFocused() { return window_focused_; }
  /// The window gained or lost the focus; losing it lets go of every key and button.
  static void SetWindowFocused(bool focused);

 private:
  struct Pad {
    int id = 0;
    std::string name;
    ButtonState buttons[static_cast<int>(GamepadButton::Count)];
    float axes[static_cast<int>(GamepadAxis::Count)] = {};
  };
  static int Index(MouseButton b) { return static_cast<int>(b); }
  static Pad* FindPad(int id);
  static Vec2 Stick(GamepadAxis x, GamepadAxis y);
  static void Press(ButtonState& s, bool down);

  static inline bool keyboard_present_ = true;
  static inline bool mouse_present_ = true;
  static inline bool touchscreen_ = false;
  static inline std::unordered_map<std::string, ButtonState> keys_;
  static inline bool any_key_down_ = false;
  static inline std::string text_;
  static inline Vec2 mouse_position_;
  static inline Vec2 mouse_delta_;
  static inline Vec2 mouse_wheel_;
  static inline ButtonState mouse_buttons_[static_cast<int>(MouseButton::Count)];
  static inline std::vector<Pad> pads_;
  static inline std::vector<Finger> fingers_;
  static inline Vec2 screen_size_{1920, 1080};
  static inline bool window_focused_ = true;
};

}  // namespace sw

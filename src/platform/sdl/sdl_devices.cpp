#include "platform/sdl/sdl_devices.h"

#include <SDL.h>

#include <deque>
#include <map>
#include <set>
#include <string>

#include "platform/devices/devices.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"

namespace sw {

namespace {

struct KeyChange {
  std::string name;
  bool down = false;
};

struct Backend {
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  std::map<Engine*, int> hooks;
  bool started_controllers = false;
  // Key changes kept for the frames after, in the order they came (see TakeKey).
  std::deque<KeyChange> waiting_keys;
  std::set<std::string> keys_changed;  // this frame
  bool key_pressed = false;            // this frame
};

Backend& State() {
  static Backend backend;
  return backend;
}

// A frame takes one change of a key and one key going down. Changes past that wait, in order,
// for frames of their own: a key tapped within one long frame is seen pressed that frame and
// released the next, and keys tapped one after another within it are seen one after another.
bool FrameTakes(const Backend& b, const KeyChange& k) {
  return !b.keys_changed.contains(k.name) && !(k.down && b.key_pressed);
}

void ApplyKey(Backend& b, const KeyChange& k) {
  Devices::SetKey(k.name, k.down);
  b.keys_changed.insert(k.name);
  b.key_pressed = b.key_pressed || k.down;
}

void TakeKey(KeyChange k) {
  Backend& b = State();
  // A source that sends without end must not grow the queue without end: past a bound the
  // oldest changes come at once.
  constexpr size_t kMostWaiting = 256;
  while (b.waiting_keys.size() >= kMostWaiting) {
    ApplyKey(b, b.waiting_keys.front());
    b.waiting_keys.pop_front();
  }
  if (b.waiting_keys.empty() && FrameTakes(b, k))
    ApplyKey(b, k);
  else
    b.waiting_keys.push_back(std::move(k));
}

// At the start of a frame: the key changes kept from before, as many as the frame takes.
void BeginKeyFrame() {
  Backend& b = State();
  b.keys_changed.clear();
  b.key_pressed = false;
  while (!b.waiting_keys.empty() && FrameTakes(b, b.waiting_keys.front())) {
    ApplyKey(b, b.waiting_keys.front());
    b.waiting_keys.pop_front();
  }
}

// Key names as control paths spell them; keys by position on a US layout (scancodes), so WASD
// stays under the same fingers on every layout.
std::string KeyName(SDL_Scancode s) {
  // Built once, on the first call. The runs filled by loops rely on SDL numbering those scancodes
  // consecutively.
  static const std::map<SDL_Scancode, const char*> names = [] {
    std::map<SDL_Scancode, const char*> m;
    static const char* letters[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                      "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                      "s", "t", "u", "v", "w", "x", "y", "z"};
    for (int i = 0; i < 26; ++i) m[static_cast<SDL_Scancode>(SDL_SCANCODE_A + i)] = letters[i];
    // SDL places 0 after 9, as on the keyboard row, so "0" comes last; the numpad table below
    // follows the same order.
    static const char* digits[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    for (int i = 0; i < 10; ++i) m[static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i)] = digits[i];
    static const char* fkeys[12] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                    "f7", "f8", "f9", "f10", "f11", "f12"};
    for (int i = 0; i < 12; ++i) m[static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i)] = fkeys[i];
    m[SDL_SCANCODE_SPACE] = "space";
    m[SDL_SCANCODE_ESCAPE] = "escape";
    m[SDL_SCANCODE_RETURN] = "enter";
    m[SDL_SCANCODE_KP_ENTER] = "numpadEnter";
    m[SDL_SCANCODE_TAB] = "tab";
    m[SDL_SCANCODE_BACKSPACE] = "backspace";
    m[SDL_SCANCODE_DELETE] = "delete";
    m[SDL_SCANCODE_UP] = "upArrow";
    m[SDL_SCANCODE_DOWN] = "downArrow";
    m[SDL_SCANCODE_LEFT] = "leftArrow";
    m[SDL_SCANCODE_RIGHT] = "rightArrow";
    m[SDL_SCANCODE_LSHIFT] = "leftShift";
    m[SDL_SCANCODE_RSHIFT] = "rightShift";
    m[SDL_SCANCODE_LCTRL] = "leftCtrl";
    m[SDL_SCANCODE_RCTRL] = "rightCtrl";
    m[SDL_SCANCODE_LALT] = "leftAlt";
    m[SDL_SCANCODE_RALT] = "rightAlt";
    m[SDL_SCANCODE_HOME] = "home";
    m[SDL_SCANCODE_END] = "end";
    m[SDL_SCANCODE_PAGEUP] = "pageUp";
    m[SDL_SCANCODE_PAGEDOWN] = "pageDown";
    m[SDL_SCANCODE_INSERT] = "insert";
    m[SDL_SCANCODE_GRAVE] = "backquote";
    m[SDL_SCANCODE_MINUS] = "minus";
    m[SDL_SCANCODE_EQUALS] = "equals";
    m[SDL_SCANCODE_LEFTBRACKET] = "leftBracket";
    m[SDL_SCANCODE_RIGHTBRACKET] = "rightBracket";
    m[SDL_SCANCODE_BACKSLASH] = "backslash";
    m[SDL_SCANCODE_SEMICOLON] = "semicolon";
    m[SDL_SCANCODE_APOSTROPHE] = "quote";
    m[SDL_SCANCODE_COMMA] = "comma";
    m[SDL_SCANCODE_PERIOD] = "period";
    m[SDL_SCANCODE_SLASH] = "slash";
    m[SDL_SCANCODE_NONUSBACKSLASH] = "oem1";
    m[SDL_SCANCODE_CAPSLOCK] = "capsLock";
    m[SDL_SCANCODE_NUMLOCKCLEAR] = "numLock";
    m[SDL_SCANCODE_SCROLLLOCK] = "scrollLock";
    m[SDL_SCANCODE_PRINTSCREEN] = "printScreen";
    m[SDL_SCANCODE_PAUSE] = "pause";
    m[SDL_SCANCODE_APPLICATION] = "contextMenu";
    m[SDL_SCANCODE_LGUI] = "leftMeta";
    m[SDL_SCANCODE_RGUI] = "rightMeta";
    static const char* numpad[10] = {"numpad1", "numpad2", "numpad3", "numpad4", "numpad5",
                                     "numpad6", "numpad7", "numpad8", "numpad9", "numpad0"};
    for (int i = 0; i < 10; ++i) m[static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + i)] = numpad[i];
    m[SDL_SCANCODE_KP_DIVIDE] = "numpadDivide";
    m[SDL_SCANCODE_KP_MULTIPLY] = "numpadMultiply";
    m[SDL_SCANCODE_KP_MINUS] = "numpadMinus";
    m[SDL_SCANCODE_KP_PLUS] = "numpadPlus";
    m[SDL_SCANCODE_KP_PERIOD] = "numpadPeriod";
    m[SDL_SCANCODE_KP_EQUALS] = "numpadEquals";
    return m;
  }();
  // An unknown scancode gives an empty name and skips the numbered fallback. F13, scancode 104,
  // has no entry and becomes "scancode104".
  if (s == SDL_SCANCODE_UNKNOWN) return {};
  auto it = names.find(s);
  // Keys without a control name (media keys, F13 and up, national keys) still count as keys, so
  // that any key press takes over from the gamepad.
  return it == names.end() ? "scancode" + std::to_string(static_cast<int>(s)) : it->second;
}

// Face buttons map by position, not by label: SDL's A is the bottom button, hence South. On false,
// *out is left unwritten, so callers must test the result before reading it.
bool ButtonFromSdl(Uint8 b, GamepadButton* out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      *out = GamepadButton::South;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      *out = GamepadButton::East;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      *out = GamepadButton::West;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      *out = GamepadButton::North;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      *out = GamepadButton::Select;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      *out = GamepadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      *out = GamepadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      *out = GamepadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      *out = GamepadButton::LeftStickPress;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      *out = GamepadButton::RightStickPress;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      *out = GamepadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      *out = GamepadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      *out = GamepadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      *out = GamepadButton::DpadRight;
      return true;
    default:
      return false;  // guide, paddles, touchpad: not used by the game
  }
}

void SetAxis(SDL_JoystickID id, Uint8 axis, Sint16 raw) {
  // The signed 16-bit range is lopsided, so each side has its own divisor: 32767 gives exactly 1
  // and -32768 exactly -1. Triggers report from 0 upwards and so land in 0 to 1.
  float v = raw >= 0 ? raw / 32767.0f : raw / 32768.0f;
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      Devices::SetGamepadAxis(GamepadAxis::LeftX, v, id);
      break;
    // SDL's stick y grows downwards; ours grows upwards like the arena.
    case SDL_CONTROLLER_AXIS_LEFTY:
      // A stick pushed fully up reads -32768, which is -1 after scaling and 1 after the sign
      // change.
      Devices::SetGamepadAxis(GamepadAxis::LeftY, -v, id);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      Devices::SetGamepadAxis(GamepadAxis::RightX, v, id);
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      Devices::SetGamepadAxis(GamepadAxis::RightY, -v, id);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      Devices::SetGamepadAxis(GamepadAxis::LeftTrigger, v, id);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      Devices::SetGamepadAxis(GamepadAxis::RightTrigger, v, id);
      break;
    default:
      break;
  }
}

// Takes a device index, which is only a position in SDL's current list and can shift as pads come
// and go. The instance id is looked up from it, and the rest of the code uses that id.
void OpenController(int device_index) {
  if (!SDL_IsGameController(device_index)) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
  Backend& b = State();
  // A pad present at startup is opened by StartControllers and can be announced again by a queued
  // event; without this check it would be opened and connected twice.
  if (id < 0 || b.controllers.count(id)) return;  // already open (added at start and by event)
  SDL_GameController* gc = SDL_GameControllerOpen(device_index);
  if (!gc) {
    Log::Warning(std::string("Devices: cannot open game controller: ") + SDL_GetError());
    return;
  }
  id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
  b.controllers[id] = gc;
  const char* name = SDL_GameControllerName(gc);
  // The pad is connected before its axis values are sent, so Devices has been told of the id they
  // refer to.
  Devices::ConnectGamepad(id, name ? name : "Gamepad");
  // Start from the pad's actual state; a stick resting off centre sends no event until it moves.
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
    SetAxis(id, static_cast<Uint8>(a),
            SDL_GameControllerGetAxis(gc, static_cast<SDL_GameControllerAxis>(a)));
  Log::Info(std::string("Devices: game controller connected: ") + (name ? name : "?"));
}

// An id that is not open is ignored. The id is taken by value because UninstallSdlDevices passes
// the map's own key, which the erase below destroys before the id is used again.
void CloseController(SDL_JoystickID id) {
  Backend& b = State();
  auto it = b.controllers.find(id);
  if (it == b.controllers.end()) return;
  SDL_GameControllerClose(it->second);
  b.controllers.erase(it);
  Devices::DisconnectGamepad(id);
  Log::Info("Devices: game controller disconnected");
}

// Pixels of the drawing per unit of the window's size: more than one on a screen of high pixel
// density (the browser's canvas on a phone), where the game draws at the screen's own pixels
// and the mouse reports in the window's units.
Vec2 PixelScale(Uint32 window_id) {
  SDL_Window* w = SDL_GetWindowFromID(window_id);
  int ww = 0, wh = 0, pw = 0, ph = 0;
  if (!w) return {1, 1};
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GetWindowSizeInPixels(w, &pw, &ph);
  if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return {1, 1};
  return {static_cast<float>(pw) / static_cast<float>(ww),
          static_cast<float>(ph) / static_cast<float>(wh)};
}

// SDL gives finger positions as fractions of the window, so they are scaled to its size: (0.5,
// 0.25) in an 800 by 600 window becomes (400, 150).
Vec2 WindowPoint(float nx, float ny) {
  Vec2 s = Devices::screenSize();
  return {nx * s.x, ny * s.y};
}

void Handle(const SDL_Event& e, Engine* engine) {
  switch (e.type) {
    case SDL_QUIT:
      if (engine) engine->Quit();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key's repeats change nothing, and must not hold up the changes after them.
      if (e.key.repeat) break;
      TakeKey({KeyName(e.key.keysym.scancode), e.type == SDL_KEYDOWN});
      break;
    case SDL_TEXTINPUT:
      Devices::AddText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      // Touches also arrive as synthetic mouse events; the fingers already carry them.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      {
        const Vec2 k = PixelScale(e.motion.windowID);
        Devices::MoveMouse(
            {static_cast<float>(e.motion.x) * k.x, static_cast<float>(e.motion.y) * k.y},
            Vec2{static_cast<float>(e.motion.xrel) * k.x, static_cast<float>(e.motion.yrel) * k.y});
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      MouseButton b = e.button.button == SDL_BUTTON_LEFT     ? MouseButton::Left
                      : e.button.button == SDL_BUTTON_RIGHT  ? MouseButton::Right
                      : e.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                             : MouseButton::Count;
      Devices::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Devices::AddMouseWheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(e.cdevice.which);  // a device index here
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(e.cdevice.which);  // an instance id here
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      GamepadButton b;
      if (ButtonFromSdl(e.cbutton.button, &b))
        Devices::SetGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN, e.cbutton.which);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      SetAxis(e.caxis.which, e.caxis.axis, e.caxis.value);
      break;
    case SDL_FINGERDOWN:
      Devices::TouchDown(e.tfinger.fingerId, WindowPoint(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      Devices::TouchMove(e.tfinger.fingerId, WindowPoint(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      Devices::TouchUp(e.tfinger.fingerId, WindowPoint(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        const Vec2 k = PixelScale(e.window.windowID);
        const int w = static_cast<int>(static_cast<float>(e.window.data1) * k.x + 0.5f);
        const int h = static_cast<int>(static_cast<float>(e.window.data2) * k.y + 0.5f);
        Devices::SetScreenSize(w, h);
        Devices::windowResized.Invoke(w, h);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys let go while another window has the focus never send their release to us; the
        // changes still kept are let go with them.
        State().waiting_keys.clear();
        Devices::SetWindowFocused(false);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        Devices::SetWindowFocused(true);
      }
      break;
    default:
      break;
  }
}

// Runs once for all engines until UninstallSdlDevices clears the flag. The flag is set only after
// SDL's controller support is up, so a failed start is tried again at the next install.
void StartControllers() {
  Backend& b = State();
  if (b.started_controllers) return;
  // Controller support that is already up is used as it is and not initialised a second time.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("Devices: no game controller support: ") + SDL_GetError());
    return;
  }
  b.started_controllers = true;
  // Pads already plugged in count at once, so the first scene sees them before its first frame.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
  if (SDL_GetNumTouchDevices() > 0) Devices::SetTouchscreen(true);
}

}  // namespace

void PollSdlDevices(Engine* engine) {
  Devices::BeginFrame();
  BeginKeyFrame();
  if (!SDL_WasInit(0)) return;  // nothing of SDL is up: no events to read
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, engine);
}

// Installing the same engine twice adds no second hook, which would begin two device frames per
// engine frame. The hook and the map both refer to the engine by address, so call
// UninstallSdlDevices before the engine is destroyed.
void InstallSdlDevices(Engine& engine) {
  StartControllers();
  Backend& b = State();
  if (!b.hooks.count(&engine))
    b.hooks[&engine] = engine.AddHook(Engine::Phase::Poll, [&engine] { PollSdlDevices(&engine); });
}

void UninstallSdlDevices(Engine& engine) {
  Backend& b = State();
  if (auto it = b.hooks.find(&engine); it != b.hooks.end()) {
    engine.RemoveHook(it->second);
    b.hooks.erase(it);
  }
  if (b.hooks.empty()) {
    b.waiting_keys.clear();
    while (!b.controllers.empty()) CloseController(b.controllers.begin()->first);
    b.started_controllers = false;
  }
}

}  // namespace sw

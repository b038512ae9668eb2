/*
 * Turns a finger's drag, or else the other devices, into one stick direction. Refresh does its
 * work once per frame, on the first call from Update, dragged or Direction, so the order in which
 * components run does not matter. Direction then tries its sources in turn: the held finger, zero
 * in touch mode, the value stored from an InputManager event, and last the pointer.
 */
#include "input/on_screen_stick.h"

#include "input/input_manager.h"
#include "input/input_system.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"

namespace sw {

namespace {
// Shortens a vector without turning it: (3, 4) with max 1 has length 5 and becomes (0.6, 0.8).
Vec2 ClampLength(Vec2 v, float max) {
  float m = v.Magnitude();
  return m > max ? v * (max / m) : v;
}
}  // namespace

void OnScreenStick::OnEnable() {
  touch_mode_ = Devices::touchscreen();
  has_finger_ = false;
  // Forgets the last refresh, so a stick enabled again within the same frame still looks at the
  // touches.
  refreshed_frame_ = -1;
  InputManager::Movement.Add(this, &OnScreenStick::OnMovement);
  InputManager::WandDirection.Add(this, &OnScreenStick::OnWandDirection);
}

void OnScreenStick::OnDisable() {
  InputManager::Movement.Remove(this, &OnScreenStick::OnMovement);
  InputManager::WandDirection.Remove(this, &OnScreenStick::OnWandDirection);
  has_finger_ = false;
  move_ = wand_ = {};
}

void OnScreenStick::Update() {
  Refresh();
}

void OnScreenStick::Refresh() const {
  long frame = Time::frameCount();
  if (frame == refreshed_frame_) return;
  refreshed_frame_ = frame;

  Vec2 screen = Devices::screenSize();
  if (has_finger_) {
    const Finger* f = Devices::FindFinger(finger_);
    if (!f) has_finger_ = false;  // lifted (or the touch was lost)
  }
  bool touched = false;
  for (const Finger& f : Devices::fingers()) {
    if (!f.began) continue;
    touched = true;
    bool left_half = f.start_position.x < screen.x * 0.5f;
    // A finger can take the stick only in the frame it touches down, and a second one is ignored
    // while the first is held. On a screen 1920 wide, a start at x = 960 counts as the right half.
    if (!has_finger_ && !f.ended && left_half == (role == Role::Movement)) {
      finger_ = f.id;
      has_finger_ = true;
    }
  }
  // The last device used decides whether a released stick reads zero (touch) or follows the
  // other devices.
  if (touched) {
    touch_mode_ = true;
  } else if (Devices::mouseDelta() != Vec2{} || Devices::anyKeyDown() ||
             Devices::GetMouseButtonDown(MouseButton::Left) ||
             Devices::GamepadAnyActuated(InputSystem::defaultButtonPressPoint)) {
    touch_mode_ = false;
  }
}

bool OnScreenStick::dragged() const {
  Refresh();
  return has_finger_;
}

Vec2 OnScreenStick::Direction() const {
  Refresh();
  if (has_finger_) {
    const Finger* f = Devices::FindFinger(finger_);
    if (!f) return {};
    // At a screen height of 540 the default 120 becomes 60 pixels, so a drag of 30 pixels gives
    // 0.5.
    float range = handle_range * Devices::screenSize().y / 1080.0f;
    if (range <= 0) return {};
    Vec2 d = f->position - f->start_position;
    // Screen y grows downwards and the stick's y upwards, hence the minus sign.
    return ClampLength(Vec2{d.x, -d.y} / range, 1.0f);
  }
  if (touch_mode_) return {};
  if (role == Role::Movement) return ClampLength(move_, 1.0f);
  if (InputManager::IsGamepad()) return ClampLength(wand_, 1.0f);

  Vec2 pointer = Devices::mousePosition();
  Vec2 d;
  GameObject* origin = aim_origin.get();
  if (screen_to_world && origin) {
    d = screen_to_world(pointer) - origin->transform().position().xy();
  } else {
    Vec2 centre = Devices::screenSize() * 0.5f;
    d = {pointer.x - centre.x, centre.y - pointer.y};
  }
  // A pointer practically on the origin has no usable direction, so the stick reads zero.
  return d.Magnitude() > 1e-5f ? d.Normalized() : Vec2{};
}

}  // namespace sw

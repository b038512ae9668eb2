#pragma once
// OnScreenStick: the movement stick or the aim stick the player controller reads. Reports a
// horizontal value in [-1, 1] and a direction vector (length up to 1, y up); both are 0 when
// the stick is released.
//
// On a touch screen a finger that touches down in the stick's half of the screen (movement:
// left, aim: right) drags it. Everywhere else the controller still walks and aims only by these
// two sticks, so they are fed from the other devices instead of giving the controller a second
// input path: the movement stick follows the Movement event; the aim stick follows the gamepad's
// right stick (the last WandDirection) while the gamepad is active, and with a mouse it points
// from the staff to the pointer, so a mouse player aims where they point rather than by how the
// mouse last moved.
#include <cstdint>
#include <functional>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sw {

class OnScreenStick : public ComponentT<OnScreenStick> {
 public:
  enum class Role { Movement, Aim };

  /// Which stick this is; it decides the half of the screen and the desktop source.
  Role role = Role::Movement;
  /// Drag in pixels (at 1080 pixels of screen height) that deflects the stick fully.
  float handle_range = 120;
  /// The staff: the mouse aim points from its world position to the pointer.
  Ref<GameObject> aim_origin;
  /// Screen pixels (origin top left, y down) to world; set from the main camera. Without it
  /// the mouse aim points from the screen's centre.
  std::function<Vec2(Vec2)> screen_to_world;

  /// Horizontal deflection in [-1, 1].
  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  /// Deflection as a vector of length up to 1; zero when released.
  Vec2 Direction() const;
  /// A finger is dragging this stick.
  bool dragged() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnMovement(Vec2 value) { move_ = value; }
  void OnWandDirection(Vec2 value) { wand_ = value; }
  /// Takes and lets go of fingers and follows which device was used last; once per frame.
  void Refresh() const;

  Vec2 move_;
  Vec2 wand_;
  mutable int64_t finger_ = 0;
  mutable bool has_finger_ = false;
  mutable bool touch_mode_ = false;
  mutable long refreshed_frame_ = -1;
};

}  // namespace sw

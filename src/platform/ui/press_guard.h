#pragma once
// PressGuard: on a panel that comes up in the middle of play (the shop, an announcement, the
// game over), keeps the presses of the fight from acting on it. A press acts only if it began
// after the panel was shown, and, for a control the game is also played with (jump, shoot), only
// once the panel has been up for `guard` seconds of real time: a player still jumping or firing
// when the last enemy falls buys, rerolls and goes on with nothing.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/component.h"

namespace sw {
class GameObject;
}

namespace sw::ui {

class PressGuard : public ComponentT<PressGuard> {
 public:
  /// Seconds of real time after showing during which the game's own controls press nothing.
  float guard = 0.4f;

  /// Whether a control ("<Keyboard>/space", "<Gamepad>/buttonSouth", "<Mouse>/leftButton") also
  /// plays the game; nothing when it cannot tell. Set by the input layer from the controls in
  /// force; unset (or not telling), every control but Enter counts as one.
  static inline std::function<std::optional<bool>(std::string_view control)> IsPlayControl;
  /// Asks IsPlayControl, or gives its fallback.
  static bool PlaysTheGame(std::string_view control);

  /// Whether a press of `control` that begins now may act on `object`: no guard shown on it or
  /// above it holds the press back. A touch counts as a control of play (the on-screen sticks).
  static bool Allows(const GameObject* object, std::string_view control);
  static bool AllowsTouch(const GameObject* object);
  /// Whether every press that begins now may act on `object` (for a player that waits).
  static bool Settled(const GameObject* object);

  void OnEnable() override;

 private:
  static bool AllowsPress(const GameObject* object, bool play_control);
  bool Holds(bool play_control) const;
  long shown_frame_ = -1;
  double shown_at_ = 0;
};

}  // namespace sw::ui

#pragma once
// InputSystem: the input layer's update. Once per frame, after the devices were polled, every
// enabled action reads its bound controls and fires its notifications. Also holds the layer's
// defaults (press threshold, dead-zone bounds) that the game's data leaves unset.
#include <vector>

namespace sw {

class Engine;
class InputAction;

class InputSystem {
 public:
  /// A button-like control is pressed from this actuation on.
  static constexpr float defaultButtonPressPoint = 0.5f;
  /// A pressed control is released below this actuation (a little under the press point, so a
  /// trigger resting near 0.5 does not flicker between pressed and released).
  static constexpr float buttonReleaseThreshold = 0.75f * defaultButtonPressPoint;
  /// Bounds of the stick dead zone when a processor does not set them.
  static constexpr float defaultDeadzoneMin = 0.125f;
  static constexpr float defaultDeadzoneMax = 0.925f;

  /// Updates every enabled action, in the order they were enabled.
  static void Update();
  /// Number of updates run so far (an action's "this frame" refers to the last one).
  static long updateCount() { return update_count_; }
  /// Registers Update as the engine's input phase. Idempotent per engine.
  static void Install(Engine& engine);
  static void Uninstall(Engine& engine);

 private:
  friend class InputAction;
  static void Register(InputAction* action);
  static void Unregister(InputAction* action);
  static inline std::vector<InputAction*> enabled_;
  static inline long update_count_ = 0;
};

}  // namespace sw

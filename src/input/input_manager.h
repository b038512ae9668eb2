#pragma once
// InputManager: where device input becomes game events. Builds and enables the action set when
// created, publishes the class-wide events and flags, and tracks which device family is active
// (gamepad, or keyboard and mouse). Must be created before any other component subscribes:
// creating it drops every listener, also those left over from a previous scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "input/binding_table.h"
#include "input/inputs.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/owned_event.h"

namespace sw {

class InputManager : public ComponentT<InputManager> {
 public:
  InputManager() = default;
  /// A copy takes the scene-set fields; it builds its own action set when it awakes.
  InputManager(const InputManager& other);
  ~InputManager() override;

  // Class-wide events; they outlive the scene. Others add and remove listeners; only the input
  // manager fires and clears them.
  template <class... Args>
  using Notification = OwnedEvent<InputManager, Args...>;
  /// Every frame: the value of "Movement" (zero at rest).
  static inline Notification<Vec2> Movement;
  /// Each change of the processed "WandDirection" to a non-zero value.
  static inline Notification<Vec2> WandDirection;
  /// Every frame: whether "Jump" is pressed.
  static inline Notification<bool> Jump;
  /// Every frame: whether "Shoot" is pressed.
  static inline Notification<bool> Shoot;
  /// When the active device family changes: the new IsGamepad().
  static inline Notification<bool> GamepadOnline;
  /// Once per press of "AutoAttack".
  static inline Notification<> AutoAttack;
  /// Once per press of "Pause".
  static inline Notification<> Pause;
  /// Once per press of "Back".
  static inline Notification<> Back;

  /// The gamepad is the active device family.
  static bool IsGamepad() { return is_gamepad_; }
  /// "Jump" was pressed at this frame's poll.
  static bool IsJumping() { return is_jumping_; }
  /// "AutoAttack" was held at this frame's poll (automatic fire while held).
  static bool IsAutoAttackHeld() { return auto_attack_held_; }
  /// Drops every listener and clears the flags (test fixtures).
  static void ResetClassState();

  /// Switches whether the main interface canvas takes pointer hits (clicks and hovering). Set
  /// by whoever builds the scene's main canvas; empty when there is none.
  std::function<void(bool takes_pointer_hits)> _mainCanvas;
  /// The action text's file; empty means input/inputs.json in the game's data folder.
  std::string asset_path;

  /// Whether the player's controls from the save store apply on top of the action text (the
  /// game scene's input manager; tests and demonstrations use the text alone).
  bool use_stored_bindings = false;

  /// The action set (null only if even the shipped text could not be built).
  Inputs* input() const { return _input.get(); }
  /// The controls as rows of slots over the action text (null when it could not be read).
  BindingTable* bindings() const { return bindings_.get(); }
  /// Rebuilds the action set from bindings() so a change applies at once; false (and the
  /// previous set kept) when the result does not build.
  bool ApplyBindings();
  /// Whether a control path ("<Keyboard>/space") is bound to an action of play (any but Pause
  /// and Back).
  bool PlaysWith(std::string_view control) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Each frame, once the actions are updated and before the physics steps: the frame's
  /// Jump, Shoot and Movement and the device family. Gameplay applies them in its steps, so a
  /// press reaches the first step after it at any frame rate.
  void ReadFrame();

  /// input/inputs.json of the game's data folder (files::GameDataPath).
  static std::string DefaultAssetPath();

 private:
  /// Drops every listener of the eight class-wide events.
  static void ClearEvents();
  void OnBackPerformed(const InputAction::CallbackContext& context);
  void OnPausePerformed(const InputAction::CallbackContext& context);
  void OnAutoAttackPerformed(const InputAction::CallbackContext& context);
  void OnWandDirectionPerformed(const InputAction::CallbackContext& context);
  void SetGamepad(bool is_gamepad);

  std::unique_ptr<Inputs> _input;
  std::unique_ptr<BindingTable> bindings_;
  bool handlers_added_ = false;
  int frame_hook_ = 0;  // the engine's input-phase hook while enabled

  static inline bool is_gamepad_ = false;
  static inline bool is_jumping_ = false;
  static inline bool auto_attack_held_ = false;
};

}  // namespace sw

#pragma once
// InputAction: a named action with bindings to device controls, its phase, value and the
// started / performed / canceled notifications. Built by InputActionAsset from the action text.
#include <optional>
#include <string>
#include <vector>

#include "input/input_control.h"
#include "input/input_processor.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace sw {

class InputAction;
class InputActionMap;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

/// One binding as stored in the action text.
struct InputBinding {
  std::string name;
  std::string id;
  std::string path;
  std::string interactions;
  std::string processors;
  std::string groups;
  std::string action;
  bool isComposite = false;
  bool isPartOfComposite = false;

  /// Used as a mask: every field the mask sets (non-empty) must equal this binding's.
  bool Matches(const InputBinding& binding) const;
};

/// What a notification carries: the action, its phase and its value at that moment.
struct InputActionCallbackContext {
  InputAction* action = nullptr;
  InputActionPhase phase = InputActionPhase::Waiting;
  Vec2 value;
  /// Path of the control that drives the action ("" when none).
  std::string control;

  bool started() const { return phase == InputActionPhase::Started; }
  bool performed() const { return phase == InputActionPhase::Performed; }
  bool canceled() const { return phase == InputActionPhase::Canceled; }
  template <class T>
  T ReadValue() const;
  bool ReadValueAsButton() const;
};
template <>
inline Vec2 InputActionCallbackContext::ReadValue<Vec2>() const {
  return value;
}
template <>
inline float InputActionCallbackContext::ReadValue<float>() const {
  return value.x;
}

class InputAction {
 public:
  using CallbackContext = InputActionCallbackContext;
  using Notification = Event<const CallbackContext&>;

  InputAction(InputActionMap* map, std::string name, InputActionType type, std::string id,
              std::string expected_control_type, std::string processors, std::string interactions,
              bool initial_state_check);
  ~InputAction();
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  InputActionType type() const { return type_; }
  const std::string& expectedControlType() const { return expected_control_type_; }
  const std::string& processors() const { return processors_text_; }
  const std::string& interactions() const { return interactions_; }
  bool initialStateCheck() const { return initial_state_check_; }
  InputActionMap* actionMap() const { return map_; }
  /// This action's bindings in their stored order (composites followed by their parts).
  const std::vector<InputBinding>& bindings() const { return bindings_; }

  bool enabled() const { return enabled_; }
  void Enable();
  void Disable();

  InputActionPhase phase() const { return phase_; }
  /// Actuated past the press threshold (a button held, a stick deflected).
  bool IsPressed() const { return pressed_; }
  bool WasPressedThisFrame() const;
  bool WasReleasedThisFrame() const;
  /// The processed value: a 2D vector for vector actions, a single value in x otherwise.
  template <class T>
  T ReadValue() const;
  /// How strongly the action is actuated (the processed value's size).
  float GetControlMagnitude() const { return actuation_; }

  Notification started;
  Notification performed;
  Notification canceled;

  // Built by the asset.
  void AddBinding(const InputBinding& binding, std::vector<std::string>* warnings);
  /// Reads the controls and fires notifications; run by InputSystem::Update.
  void Update();

 private:
  struct Part {
    std::string name;
    InputControl control;
    std::vector<InputProcessor> processors;
  };
  struct Resolved {
    size_t binding = 0;  // index into bindings_ of the plain binding or the composite
    bool composite = false;
    InputControl control;
    std::vector<Part> parts;
    std::vector<InputProcessor> processors;
    bool suppressed = false;  // already actuated when enabled, ignored until it changes
    Vec2 suppressed_value;    // its reading when the action was enabled
  };
  struct Reading {
    Vec2 value;
    float magnitude = 0;
  };
  bool isVector() const { return is_vector_; }
  bool Usable(const Resolved& r) const;
  Reading Read(const Resolved& r) const;
  void Fire(Notification& n, InputActionPhase phase);

  InputActionMap* map_;
  std::string name_;
  InputActionType type_;
  std::string id_;
  std::string expected_control_type_;
  std::string processors_text_;
  std::string interactions_;
  bool initial_state_check_;
  bool is_vector_;
  std::vector<InputProcessor> processors_;
  std::vector<InputBinding> bindings_;
  std::vector<Resolved> resolved_;

  bool enabled_ = false;
  InputActionPhase phase_ = InputActionPhase::Disabled;
  bool pressed_ = false;
  Vec2 value_;
  float actuation_ = 0;
  int driver_ = -1;  // index into resolved_ of the driving binding
  long pressed_update_ = -1;
  long released_update_ = -1;
};

template <>
inline Vec2 InputAction::ReadValue<Vec2>() const {
  return value_;
}
template <>
inline float InputAction::ReadValue<float>() const {
  return value_.x;
}

}  // namespace sw

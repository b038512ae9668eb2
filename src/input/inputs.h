#pragma once
// Inputs: the game's action set "Inputs" with its one map "Main" and the map's seven actions,
// built from the action text. MainActions is a view of the map; IMainActions a receiver of
// every phase of every action.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/input_action_map.h"

namespace sw {

class Inputs;

/// Receives every notification of the seven actions of "Main", in the actions' order.
class IMainActions {
 public:
  virtual ~IMainActions() = default;
  virtual void OnMovement(const InputAction::CallbackContext& context) = 0;
  virtual void OnJump(const InputAction::CallbackContext& context) = 0;
  virtual void OnShoot(const InputAction::CallbackContext& context) = 0;
  virtual void OnAutoAttack(const InputAction::CallbackContext& context) = 0;
  virtual void OnWandDirection(const InputAction::CallbackContext& context) = 0;
  virtual void OnPause(const InputAction::CallbackContext& context) = 0;
  virtual void OnBack(const InputAction::CallbackContext& context) = 0;
};

/// A view of the map "Main" that refers back to its Inputs.
class MainActions {
 public:
  explicit MainActions(Inputs* wrapper) : m_Wrapper(wrapper) {}
  InputAction* Movement() const;
  InputAction* Jump() const;
  InputAction* Shoot() const;
  InputAction* AutoAttack() const;
  InputAction* WandDirection() const;
  InputAction* Pause() const;
  InputAction* Back() const;
  /// The map itself.
  InputActionMap* Get() const;
  operator InputActionMap*() const { return Get(); }
  void Enable() const { Get()->Enable(); }
  void Disable() const { Get()->Disable(); }
  bool enabled() const { return Get()->enabled(); }
  /// Replaces the registered receiver (none to clear): it hears started, performed and
  /// canceled of every action.
  void SetCallbacks(IMainActions* instance) const;

 private:
  Inputs* m_Wrapper;
};

class Inputs {
 public:
  /// The action set as shipped, for when the data file cannot be used.
  static const std::string& DefaultJson();

  /// Builds the set from the action text and looks up "Main" and its seven actions; a
  /// malformed text or a missing name throws InputError.
  explicit Inputs(std::string_view json);
  ~Inputs();
  Inputs(const Inputs&) = delete;
  Inputs& operator=(const Inputs&) = delete;

  /// Destroys the action set; the actions are gone afterwards.
  void Dispose();

  InputActionAsset* asset() const { return asset_.get(); }

  // Forwarded to the action set.
  std::optional<InputBinding> bindingMask() const { return asset_->bindingMask; }
  void SetBindingMask(std::optional<InputBinding> mask) { asset_->bindingMask = std::move(mask); }
  std::optional<std::vector<DeviceKind>> devices() const { return asset_->devices; }
  void SetDevices(std::optional<std::vector<DeviceKind>> d) { asset_->devices = std::move(d); }
  const std::vector<std::string>& controlSchemes() const { return asset_->controlSchemes(); }
  bool Contains(const InputAction* action) const { return asset_->Contains(action); }
  /// Every action of the set, in order.
  std::vector<InputAction*> actions() const { return asset_->actions(); }
  void Enable() { asset_->Enable(); }
  void Disable() { asset_->Disable(); }
  std::vector<InputBinding> bindings() const { return asset_->bindings(); }
  InputAction* FindAction(std::string_view name_or_id, bool throw_if_not_found = false) const {
    return asset_->FindAction(name_or_id, throw_if_not_found);
  }
  int FindBinding(const InputBinding& mask, InputAction** action) const {
    return asset_->FindBinding(mask, action);
  }

  MainActions Main() { return MainActions(this); }

 private:
  friend class MainActions;
  std::unique_ptr<InputActionAsset> asset_;
  InputActionMap* m_Main = nullptr;
  IMainActions* m_MainActionsCallbackInterface = nullptr;
  InputAction* m_Main_Movement = nullptr;
  InputAction* m_Main_Jump = nullptr;
  InputAction* m_Main_Shoot = nullptr;
  InputAction* m_Main_AutoAttack = nullptr;
  InputAction* m_Main_WandDirection = nullptr;
  InputAction* m_Main_Pause = nullptr;
  InputAction* m_Main_Back = nullptr;
};

}  // namespace sw

#pragma once
// InputActionMap and InputActionAsset: named groups of actions, built from the action text
// (JSON with the keys "name", "maps", "controlSchemes"; per map "name", "id", "actions",
// "bindings"). Both are built disabled.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "input/input_action.h"

namespace sw {

class InputActionAsset;

/// A malformed action text, or a map or action looked up with throw-if-not-found that is missing.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InputActionMap {
 public:
  InputActionMap(InputActionAsset* asset, std::string name, std::string id)
      : asset_(asset), name_(std::move(name)), id_(std::move(id)) {}
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  InputActionAsset* asset() const { return asset_; }
  const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
  /// Every binding of the map's actions, action by action.
  std::vector<InputBinding> bindings() const;

  /// An action by name (any case) or id; with throw_if_not_found a missing one is an InputError.
  InputAction* FindAction(std::string_view name_or_id, bool throw_if_not_found = false) const;

  void Enable();
  void Disable();
  /// Whether any of its actions is enabled.
  bool enabled() const;

  InputAction* AddAction(std::unique_ptr<InputAction> action);

 private:
  InputActionAsset* asset_;
  std::string name_;
  std::string id_;
  std::vector<std::unique_ptr<InputAction>> actions_;
};

class InputActionAsset {
 public:
  /// Builds the set from the action text; throws InputError with the reason when it is malformed.
  static std::unique_ptr<InputActionAsset> FromJson(std::string_view json);
  InputActionAsset() = default;
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
  /// Names of the control schemes (the game's list is empty).
  const std::vector<std::string>& controlSchemes() const { return control_schemes_; }
  /// Problems that did not stop the build (unknown control paths, processors), for the log.
  const std::vector<std::string>& warnings() const { return warnings_; }

  InputActionMap* FindActionMap(std::string_view name_or_id, bool throw_if_not_found = false) const;
  /// "Map/Action", an action name or an action id.
  InputAction* FindAction(std::string_view name_or_id, bool throw_if_not_found = false) const;
  /// Index of the first binding matching the mask within its action (set in `action`), or -1.
  int FindBinding(const InputBinding& mask, InputAction** action) const;
  bool Contains(const InputAction* action) const;
  /// Every action of every map, in order.
  std::vector<InputAction*> actions() const;
  std::vector<InputBinding> bindings() const;

  void Enable();
  void Disable();

  /// When set, only bindings matching the mask are live.
  std::optional<InputBinding> bindingMask;
  /// When set, only controls of these device kinds are live.
  std::optional<std::vector<DeviceKind>> devices;

 private:
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<std::string> control_schemes_;
  std::vector<std::string> warnings_;
};

}  // namespace sw

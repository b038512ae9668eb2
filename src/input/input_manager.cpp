/*
 * Turns device state into the class-wide events and flags that gameplay reads. Awake builds the
 * action set and the binding table from the action text, lays the stored controls over them if
 * asked, and enables the result. While the component is enabled, four actions are relayed as they
 * fire, and an engine hook runs ReadFrame to poll the other three and follow the device family.
 * ApplyBindings swaps in a rebuilt set and moves the handlers across.
 */
#include "input/input_manager.h"

#include <cstdlib>
#include <filesystem>

#include "input/binding_store.h"
#include "input/input_system.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/log/log.h"
#include "platform/ui/press_guard.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene.h"

namespace sw {

namespace {
// A mouse has to travel more than this in one frame to take over from the gamepad, so a
// nudged desk does not steal the focus from a player on the couch.
constexpr float kMouseTakeover = 3.0f;
}  // namespace

// The action set, binding table, hook id and handler flag start out empty, so a copy cannot remove
// what the original registered.
InputManager::InputManager(const InputManager& other)
    : ComponentT<InputManager>(other),
      _mainCanvas(other._mainCanvas),
      asset_path(other.asset_path),
      use_stored_bindings(other.use_stored_bindings) {}

InputManager::~InputManager() = default;

void InputManager::ClearEvents() {
  Movement.Clear();
  WandDirection.Clear();
  Jump.Clear();
  Shoot.Clear();
  GamepadOnline.Clear();
  AutoAttack.Clear();
  Pause.Clear();
  Back.Clear();
}

void InputManager::ResetClassState() {
  ClearEvents();
  is_gamepad_ = false;
  is_jumping_ = false;
  auto_attack_held_ = false;
  ui::PressGuard::IsPlayControl = nullptr;
}

std::string InputManager::DefaultAssetPath() {
  return files::GameDataPath(std::filesystem::path("input") / "inputs.json").string();
}

void InputManager::Awake() {
  // Set directly, not through SetGamepad, so waking fires no GamepadOnline and leaves the canvas
  // as it is.
  is_gamepad_ = Devices::gamepadConnected();
  ClearEvents();

  std::string path = asset_path.empty() ? DefaultAssetPath() : asset_path;
  std::string text, error;
  if (files::ReadFile(path, text, &error)) {
    try {
      _input = std::make_unique<Inputs>(text);
    } catch (const std::exception& e) {
      Log::Error(std::string("InputManager: ") + e.what() + " in " + path +
                 "; using the shipped controls");
    }
  } else {
    Log::Error("InputManager: cannot read " + path + " (" + error +
               "); using the shipped controls");
  }
  // Still null if the file was unreadable or its text threw, since a throwing constructor leaves
  // _input unassigned.
  if (!_input) {
    try {
      _input = std::make_unique<Inputs>(Inputs::DefaultJson());
    } catch (const std::exception& e) {
      Log::Error(std::string("InputManager: the shipped controls do not build: ") + e.what());
      return;
    }
  }
  for (const auto& w : _input->asset()->warnings()) Log::Warning("InputManager: " + w);
  try {
    bindings_ = std::make_unique<BindingTable>(text.empty() ? Inputs::DefaultJson() : text);
  } catch (const std::exception&) {
    bindings_ = std::make_unique<BindingTable>(Inputs::DefaultJson());
  }
  if (use_stored_bindings && LoadStoredBindings(*bindings_)) {
    try {
      // On a throw _input keeps the set built above; the table is then reset so that it does not
      // go on holding controls that are not in force.
      _input = std::make_unique<Inputs>(bindings_->ActionText());
    } catch (const std::exception& e) {
      Log::Warning(std::string("InputManager: the stored controls do not build (") + e.what() +
                   "); the built-in controls apply");
      bindings_->ResetToDefaults();
    }
  }
  _input->Enable();
}

bool InputManager::ApplyBindings() {
  if (!bindings_) return false;
  std::unique_ptr<Inputs> next;
  try {
    // Built in a local first, so a failure returns before the running set or its handlers are
    // touched.
    next = std::make_unique<Inputs>(bindings_->ActionText());
  } catch (const std::exception& e) {
    Log::Error(std::string("InputManager: the controls do not build: ") + e.what());
    return false;
  }
  // The handlers sit on the old set's actions, so they come off before the move destroys it and go
  // onto the new set afterwards. The state is saved because OnDisable clears the flag.
  const bool listening = handlers_added_;
  if (listening) OnDisable();
  _input = std::move(next);
  // Controls held while the set changes count from their next press, as at start.
  _input->Enable();
  if (listening) OnEnable();
  return true;
}

// Paths are compared as exact text. A composite's head is skipped but its parts count: with the
// shipped controls "<Keyboard>/w" gives true, while "<Keyboard>/escape" serves only Pause and Back
// and gives false.
bool InputManager::PlaysWith(std::string_view control) const {
  if (!_input) return false;
  for (const InputBinding& b : _input->bindings())
    if (!b.isComposite && b.path == control && b.action != "Pause" && b.action != "Back")
      return true;
  return false;
}

void InputManager::OnEnable() {
  // Panels that come up during play hold back the presses of these controls for a moment.
  ui::PressGuard::IsPlayControl = [self = Ref<InputManager>(this)](std::string_view control) {
    const InputManager* m = self.get();
    // No value means there is no manager to ask, which differs from false, a control not bound to
    // play.
    return m ? std::optional<bool>(m->PlaysWith(control)) : std::nullopt;
  };
  // Id 0 means no hook, so enabling twice does not register two. The hook is added even without an
  // action set; ReadFrame then sends idle values.
  if (frame_hook_ == 0)
    if (Engine* engine = scene() ? scene()->engine() : nullptr)
      frame_hook_ = engine->AddHook(Engine::Phase::Input, [this] { ReadFrame(); });
  if (!_input || handlers_added_) return;
  MainActions main = _input->Main();
  main.Back()->performed.Add(this, &InputManager::OnBackPerformed);
  main.Pause()->performed.Add(this, &InputManager::OnPausePerformed);
  main.AutoAttack()->performed.Add(this, &InputManager::OnAutoAttackPerformed);
  main.WandDirection()->performed.Add(this, &InputManager::OnWandDirectionPerformed);
  handlers_added_ = true;
}

void InputManager::OnDisable() {
  if (frame_hook_ != 0) {
    if (Engine* engine = scene() ? scene()->engine() : nullptr) engine->RemoveHook(frame_hook_);
    frame_hook_ = 0;
  }
  if (!_input || !handlers_added_) return;
  MainActions main = _input->Main();
  main.Back()->performed.Remove(this, &InputManager::OnBackPerformed);
  main.Pause()->performed.Remove(this, &InputManager::OnPausePerformed);
  main.AutoAttack()->performed.Remove(this, &InputManager::OnAutoAttackPerformed);
  main.WandDirection()->performed.Remove(this, &InputManager::OnWandDirectionPerformed);
  handlers_added_ = false;
}

void InputManager::OnBackPerformed(const InputAction::CallbackContext&) {
  Back.Invoke();
}
void InputManager::OnPausePerformed(const InputAction::CallbackContext&) {
  Pause.Invoke();
}
void InputManager::OnAutoAttackPerformed(const InputAction::CallbackContext&) {
  AutoAttack.Invoke();
}
void InputManager::OnWandDirectionPerformed(const InputAction::CallbackContext& context) {
  WandDirection.Invoke(context.ReadValue<Vec2>());
}

void InputManager::SetGamepad(bool is_gamepad) {
  // Changed before the event fires, so a listener that calls IsGamepad() sees the new family.
  is_gamepad_ = is_gamepad;
  // With a gamepad the pointer is idle, so it must not hover or click widgets behind the
  // gamepad's selection.
  if (_mainCanvas) _mainCanvas(!is_gamepad);
  GamepadOnline.Invoke(is_gamepad);
}

void InputManager::ReadFrame() {
  // Device family: at most one switch per frame. Absent devices read as idle.
  bool pad = Devices::gamepadConnected();
  if (!is_gamepad_) {
    if (pad && Devices::GamepadAnyActuated(InputSystem::defaultButtonPressPoint)) SetGamepad(true);
  } else {
    bool key = Devices::keyboardPresent() && (Devices::anyKeyHeld() || Devices::anyKeyDown());
    // A move of (2, 2) has length 2.8 and keeps the gamepad active; (3, 1) has length 3.2 and
    // switches.
    bool moved = Devices::mousePresent() && Devices::mouseDelta().Magnitude() > kMouseTakeover;
    if (!pad || key || moved) SetGamepad(false);
  }

  // The null view is only a placeholder: each use below tests _input first. Both flags are stored
  // before Jump fires, so listeners can read this frame's state from them.
  MainActions main = _input ? _input->Main() : MainActions(nullptr);
  is_jumping_ = _input && main.Jump()->IsPressed();
  auto_attack_held_ = _input && main.AutoAttack()->IsPressed();
  Jump.Invoke(is_jumping_);
  Shoot.Invoke(_input && main.Shoot()->IsPressed());
  Movement.Invoke(_input ? main.Movement()->ReadValue<Vec2>() : Vec2{});
}

}  // namespace sw

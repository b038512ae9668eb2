/*
 * Turns the readings of an action's bound controls into one value, a phase and the started,
 * performed and canceled notifications. AddBinding parses each binding once into resolved_; Enable
 * notes what the controls already show and registers with InputSystem; each Update then reads the
 * usable entries, lets the strongest drive the action and passes the state to Fire. Handlers run
 * inside Fire and may disable the action, so Update looks at enabled_ again before it fires or
 * writes more.
 */
#include "input/input_action.h"

#include <algorithm>

#include "input/input_action_map.h"
#include "input/input_system.h"

namespace sw {

bool InputBinding::Matches(const InputBinding& b) const {
  auto same = [](const std::string& mask, const std::string& value) {
    return mask.empty() || mask == value;
  };
  if (!same(name, b.name) || !same(id, b.id) || !same(path, b.path) || !same(action, b.action))
    return false;
  if (groups.empty()) return true;
  // A binding's groups are a ";"-separated list; the mask's group must be one of them.
  size_t pos = 0;
  // The bound includes the end so that the last group, which has no ";" after it, is compared too.
  // Mask "Gamepad" on "Keyboard;Gamepad" (16 long) tries 0 to 8, then 9 to 16, and matches. Whole
  // elements are compared, so "Key" does not match "Keyboard".
  while (pos <= b.groups.size()) {
    size_t end = b.groups.find(';', pos);
    if (end == std::string::npos) end = b.groups.size();
    if (b.groups.compare(pos, end - pos, groups) == 0) return true;
    pos = end + 1;
  }
  return false;
}

bool InputActionCallbackContext::ReadValueAsButton() const {
  float m =
      action && action->expectedControlType() == "Vector2" ? value.Magnitude() : std::fabs(value.x);
  return m >= InputSystem::defaultButtonPressPoint;
}

// is_vector_ is computed from the member, since the parameter has been moved from by then; this
// relies on the header declaring expected_control_type_ before is_vector_.
InputAction::InputAction(InputActionMap* map, std::string name, InputActionType type,
                         std::string id, std::string expected_control_type, std::string processors,
                         std::string interactions, bool initial_state_check)
    : map_(map),
      name_(std::move(name)),
      type_(type),
      id_(std::move(id)),
      expected_control_type_(std::move(expected_control_type)),
      processors_text_(std::move(processors)),
      interactions_(std::move(interactions)),
      initial_state_check_(initial_state_check),
      is_vector_(expected_control_type_ == "Vector2" || expected_control_type_ == "Stick" ||
                 expected_control_type_ == "Dpad") {
  // Warnings are dropped here; InputActionAsset::FromJson parses the same text again to collect
  // them.
  processors_ = InputProcessor::ParseList(processors_text_);
  // Value actions always look at the controls' current state when enabled.
  if (type_ == InputActionType::Value) initial_state_check_ = true;
}

// Leaves the update list without firing canceled; a listener that needs the final notification
// needs Disable first.
InputAction::~InputAction() {
  InputSystem::Unregister(this);
}

// Parts must directly follow their composite, because they join the last resolved_ entry. A
// composite with four parts and then a stick gives six bindings_ but two resolved_ entries, with
// `binding` 0 and 5. A binding whose path does not parse is kept and reads as zero.
void InputAction::AddBinding(const InputBinding& binding, std::vector<std::string>* warnings) {
  auto warn = [&](const std::string& w) {
    if (warnings) warnings->push_back("action \"" + name_ + "\": " + w);
  };
  bindings_.push_back(binding);
  size_t index = bindings_.size() - 1;
  std::vector<std::string> processor_warnings;
  if (binding.isPartOfComposite) {
    if (resolved_.empty() || !resolved_.back().composite) {
      warn("composite part \"" + binding.name + "\" follows no composite; ignored");
      return;
    }
    std::string error;
    Part part;
    part.name = binding.name;
    part.control = InputControl::Parse(binding.path, &error);
    part.processors = InputProcessor::ParseList(binding.processors, &processor_warnings);
    if (!part.control.valid()) warn(error);
    resolved_.back().parts.push_back(std::move(part));
  } else {
    Resolved r;
    r.binding = index;
    r.processors = InputProcessor::ParseList(binding.processors, &processor_warnings);
    if (binding.isComposite) {
      r.composite = true;
      if (binding.path != "2DVector" && binding.path != "Dpad")
        warn("unknown composite \"" + binding.path + "\"; read as \"2DVector\"");
    } else {
      std::string error;
      r.control = InputControl::Parse(binding.path, &error);
      if (!r.control.valid()) warn(error);
    }
    resolved_.push_back(std::move(r));
  }
  for (auto& w : processor_warnings) warn(w);
}

// A composite is judged by its own binding, not by its parts: under a mask with a group, a
// composite without groups is unusable whatever its parts list.
bool InputAction::Usable(const Resolved& r) const {
  const InputActionAsset* asset = map_ ? map_->asset() : nullptr;
  if (asset && asset->bindingMask && !asset->bindingMask->Matches(bindings_[r.binding]))
    return false;
  return true;
}

InputAction::Reading InputAction::Read(const Resolved& r) const {
  const InputActionAsset* asset = map_ ? map_->asset() : nullptr;
  auto device_live = [&](const InputControl& c) {
    if (!c.valid()) return false;
    if (!asset || !asset->devices) return true;
    const auto& d = *asset->devices;
    return std::find(d.begin(), d.end(), c.device()) != d.end();
  };
  Reading out;
  if (r.composite) {
    // The four parts as 0/1 presses: (right - left, up - down), scaled to length 1.
    float up = 0, down = 0, left = 0, right = 0;
    for (const auto& p : r.parts) {
      if (!device_live(p.control)) continue;
      Vec2 v = InputProcessor::ApplyAll(p.processors, p.control.Read(), p.control.isVector());
      // Parts count as fully on or off, so a half-pressed analog control adds either 1 or nothing.
      bool on = p.control.MagnitudeOf(v) >= InputSystem::defaultButtonPressPoint;
      if (!on) continue;
      if (p.name == "up") up = 1;
      if (p.name == "down") down = 1;
      if (p.name == "left") left = 1;
      if (p.name == "right") right = 1;
    }
    // Opposite parts cancel out. Right and up give (1, 1), scaled to about (0.71, 0.71), so
    // diagonals are no stronger than straight directions; the composite's processors come after
    // that.
    out.value = Vec2{right - left, up - down}.Normalized();
    out.value = InputProcessor::ApplyAll(r.processors, out.value, true);
    out.magnitude = out.value.Magnitude();
    if (!is_vector_) out.value = {out.magnitude, 0};
    return out;
  }
  if (!device_live(r.control)) return out;
  Vec2 v = InputProcessor::ApplyAll(r.processors, r.control.Read(), r.control.isVector());
  out.magnitude = r.control.MagnitudeOf(v);
  // A vector control on a single-value action reads as its deflection, and the reverse as x.
  out.value = is_vector_ ? (r.control.isVector() ? v : Vec2{v.x, 0}) : Vec2{out.magnitude, 0};
  return out;
}

void InputAction::Enable() {
  if (enabled_) return;
  enabled_ = true;
  phase_ = InputActionPhase::Waiting;
  pressed_ = false;
  value_ = {};
  actuation_ = 0;
  driver_ = -1;
  // Without the initial state check a control already actuated when the action comes on is not
  // looked at until its reading changes: a held key counts only after it was let go, a trigger
  // held half-way as soon as it moves.
  for (auto& r : resolved_) {
    Reading reading = Read(r);
    // Sampled without asking Usable, so an entry that the mask excludes now still has its starting
    // reading if the mask changes later.
    r.suppressed = !initial_state_check_ && reading.magnitude > 0;
    r.suppressed_value = reading.value;
  }
  InputSystem::Register(this);
}

void InputAction::Disable() {
  if (!enabled_) return;
  InputSystem::Unregister(this);
  bool busy = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
  enabled_ = false;
  if (busy) {
    // Cleared before Fire so that the canceled handlers receive a zero value; driver_ is still
    // set, so they also learn which binding was driving.
    value_ = {};
    actuation_ = 0;
    Fire(canceled, InputActionPhase::Canceled);
  }
  pressed_ = false;
  value_ = {};
  actuation_ = 0;
  driver_ = -1;
  // Fire left the phase at Canceled, so Disabled has to be set after it.
  phase_ = InputActionPhase::Disabled;
}

// Holds until the update count moves on; -1 means that no press was recorded yet.
bool InputAction::WasPressedThisFrame() const {
  return pressed_update_ >= 0 && pressed_update_ == InputSystem::updateCount();
}
bool InputAction::WasReleasedThisFrame() const {
  return released_update_ >= 0 && released_update_ == InputSystem::updateCount();
}

void InputAction::Fire(Notification& n, InputActionPhase phase) {
  CallbackContext ctx;
  ctx.action = this;
  ctx.phase = phase;
  ctx.value = value_;
  // This is the path stored in the binding, so a composite reports its own path and not the key
  // that was pressed.
  if (driver_ >= 0) ctx.control = bindings_[resolved_[static_cast<size_t>(driver_)].binding].path;
  phase_ = phase;
  n.Invoke(ctx);
}

void InputAction::Update() {
  if (!enabled_) return;
  // The most strongly actuated binding drives the action; on a tie the current driver stays.
  int best = -1;
  Reading best_reading;
  for (size_t i = 0; i < resolved_.size(); ++i) {
    Resolved& r = resolved_[i];
    if (!Usable(r)) continue;
    Reading reading = Read(r);
    if (r.suppressed) {
      // The comparison is exact: a trigger held at 0.5 is skipped until it reads, say, 0.51, and
      // from that same update it competes normally.
      if (reading.value == r.suppressed_value) continue;
      r.suppressed = false;
    }
    if (reading.magnitude <= 0) continue;
    // driver_ still holds the previous update's winner here. If entries 0 and 1 both read 1.0,
    // entry 0 wins unless entry 1 was driving, which keeps the driver from flipping between
    // equals.
    if (best < 0 || reading.magnitude > best_reading.magnitude ||
        (reading.magnitude == best_reading.magnitude && static_cast<int>(i) == driver_)) {
      best = static_cast<int>(i);
      best_reading = reading;
    }
  }
  // The action's own processors run once, on the winner, so they have no say in which binding
  // wins.
  Vec2 value =
      best >= 0 ? InputProcessor::ApplyAll(processors_, best_reading.value, is_vector_) : Vec2{};
  driver_ = best;
  float actuation = is_vector_ ? value.Magnitude() : std::fabs(value.x);
  Vec2 previous = value_;
  value_ = value;
  actuation_ = actuation;

  bool was_pressed = pressed_;
  // Two thresholds keep a wavering control from toggling. With press at 0.5 and release at 0.4,
  // say, a reading of 0.45 stays pressed but does not start a press.
  float threshold =
      was_pressed ? InputSystem::buttonReleaseThreshold : InputSystem::defaultButtonPressPoint;
  pressed_ = actuation > 0 && actuation >= threshold;
  if (pressed_ && !was_pressed) pressed_update_ = InputSystem::updateCount();
  if (!pressed_ && was_pressed) released_update_ = InputSystem::updateCount();

  bool resting = actuation <= 0;
  bool active = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
  // Any actuation starts a button, crossing the press point performs it, and only a return to zero
  // cancels it. With the same thresholds, 0.2, 0.6, 0.3, 0.6, 0 gives started, performed, nothing,
  // performed, canceled.
  if (type_ == InputActionType::Button) {
    if (!resting && !active) {
      Fire(started, InputActionPhase::Started);
      if (!enabled_) return;
    }
    if (pressed_ && !was_pressed) {
      Fire(performed, InputActionPhase::Performed);
      if (!enabled_) return;
    }
    if (resting && active) {
      Fire(canceled, InputActionPhase::Canceled);
      // If the handler disabled the action, its phase is already Disabled and must stay so.
      if (enabled_) phase_ = InputActionPhase::Waiting;
    }
    return;
  }
  // Value and pass-through actions: performed on every change of the processed value while it
  // is not zero; canceled when it comes back to zero.
  if (value == previous) return;
  // Going 0, 0.3, 0.7, 0 fires started and performed, then performed, then canceled. Enable zeroes
  // value_, so a control held at that time starts a Value action on its first update.
  if (!resting) {
    if (!active) {
      Fire(started, InputActionPhase::Started);
      if (!enabled_) return;
    }
    Fire(performed, InputActionPhase::Performed);
  } else if (active) {
    Fire(canceled, InputActionPhase::Canceled);
    if (enabled_) phase_ = InputActionPhase::Waiting;
  }
}

}  // namespace sw

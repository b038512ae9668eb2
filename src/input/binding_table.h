#pragma once
// BindingTable: the player's view of the action map as rows of slots, each row a target (an
// action, or one part of Movement's keyboard composite) with two slots for the keyboard and
// mouse and two for the gamepad. Rebinding a slot swaps with the slot that held the control,
// and is refused when Pause or Back could no longer be reached from every device family or
// would sit on a control the menus move and press with. The difference to the built-in map is
// a small JSON of overrides, which is what the game stores.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

/// Which devices a slot is for.
enum class DeviceFamily { KeyboardMouse, Gamepad };

/// One slot: the row's target ("Jump", or "Movement" with part "left"), family and index.
struct BindingSlot {
  std::string action;
  std::string part;
  DeviceFamily family = DeviceFamily::KeyboardMouse;
  int index = 0;

  /// "Jump" or "Movement/left": the row's key in the overrides.
  std::string Target() const { return part.empty() ? action : action + "/" + part; }
  bool operator==(const BindingSlot&) const = default;
};

/// What a rebinding did.
struct RebindResult {
  enum class Outcome {
    Bound,      // the slot holds the control now
    Swapped,    // ...and the slots that held it took the slot's old control
    Unchanged,  // the slot held it already
    Refused     // nothing changed; `refusal` says why
  };
  Outcome outcome = Outcome::Unchanged;
  /// The other slots that changed in a swap.
  std::vector<BindingSlot> swapped;
  /// Why it was refused: "needs_key" or "needs_button" (the action would lose its last one),
  /// "menu_control" (the menus use that control), "unfit" (the slot takes no such control).
  std::string refusal;
  /// The action a refusal is about ("Pause", "Back"), and the control for "menu_control".
  std::string refused_action;
  std::string refused_control;
};

class BindingTable {
 public:
  static constexpr int kSlots = 2;

  /// One row: its target, whether it reads a direction (sticks) or a press, and its slots.
  struct Row {
    std::string action;
    std::string part;
    bool vector = false;
    std::vector<std::string> keyboard_mouse;
    std::vector<std::string> gamepad;
    /// The keyboard and mouse slots cannot be changed (the mouse's movement aims).
    bool keyboard_mouse_fixed = false;
  };

  /// The rows of the built-in action text's map "Main"; throws InputError when the text is
  /// malformed.
  explicit BindingTable(std::string_view action_text);

  const std::vector<Row>& rows() const { return rows_; }
  /// The control path in a slot ("" when empty or out of range).
  std::string Get(const BindingSlot& slot) const;
  /// Whether the player may change the slot.
  bool Rebindable(const BindingSlot& slot) const;
  /// Whether the slot could hold the control: a press or a stick as the row needs, from the
  /// slot's family. Escape never fits: it cancels a capture.
  bool Fits(const BindingSlot& slot, std::string_view path) const;

  /// Puts `path` into `slot`; slots of other rows that held it take the slot's old control
  /// (one already in that row leaves the slot empty instead); within a row the two slots swap.
  RebindResult Rebind(const BindingSlot& slot, const std::string& path);
  /// Every slot back to the built-in map.
  void ResetToDefaults();
  bool IsDefault() const { return rows_ == defaults_; }

  /// The rows that differ from the built-in map as JSON, e.g.
  /// {"Jump":{"keyboard":["<Keyboard>/k","<Keyboard>/w"]}}; "{}" when none do.
  std::string OverridesText() const;
  /// Applies stored overrides on the built-in map. A text that is not such an object, names a
  /// row, family or control the map does not have, or would leave Pause or Back unreachable,
  /// changes nothing: false with the reason in `error`.
  bool LoadOverrides(std::string_view text, std::string* error);

  /// The built-in action text with its "Main" bindings replaced by the table's slots (the text
  /// itself when nothing was changed).
  std::string ActionText() const;

  /// Why the current slots would be refused, or nothing.
  std::optional<RebindResult> CheckReachable() const;

 private:
  friend bool operator==(const Row& a, const Row& b);
  Row* FindRow(std::string_view action, std::string_view part);
  const Row* FindRow(std::string_view action, std::string_view part) const;
  const Row* FindDefault(std::string_view action, std::string_view part) const;
  static std::vector<std::string>& SlotsOf(Row& row, DeviceFamily family);
  static const std::vector<std::string>& SlotsOf(const Row& row, DeviceFamily family);

  std::string text_;
  std::vector<Row> rows_;
  std::vector<Row> defaults_;
};

bool operator==(const BindingTable::Row& a, const BindingTable::Row& b);

/// The family a control path belongs to, or nothing for a device the game does not rebind.
std::optional<DeviceFamily> FamilyOfPath(std::string_view path);

}  // namespace sw

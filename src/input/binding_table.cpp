/*
 * Turns the "Main" map of an action text into rows of control slots, one row per action and one
 * per composite part, each with a list for keyboard and mouse and one for the gamepad. The
 * constructor fills rows_ and keeps a copy in defaults_. Rebind and LoadOverrides change rows_ and
 * put it back when a rule is broken, CheckReachable having the last word. OverridesText saves only
 * the lists that differ from the defaults, and ActionText writes the rows back into a full action
 * text. Both row vectors must keep the same rows in the same order, as they are compared by index.
 */
#include "input/binding_table.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "input/input_action_map.h"
#include "input/input_control.h"

namespace sw {

namespace {

using nlohmann::json;

constexpr const char* kMap = "Main";
// These two names are keys in the stored overrides; after a change, LoadOverrides would reject
// texts saved with the old ones.
constexpr const char* kKeyboardMouse = "keyboard";
constexpr const char* kGamepad = "gamepad";

// The controls the menus move the focus and press with. Pause or Back on one of them would
// close or pause the game at every step through a menu.
constexpr std::string_view kMenuControls[] = {
    "<Keyboard>/enter",     "<Keyboard>/numpadEnter", "<Keyboard>/upArrow",
    "<Keyboard>/downArrow", "<Keyboard>/leftArrow",   "<Keyboard>/rightArrow",
    "<Mouse>/leftButton",   "<Gamepad>/buttonSouth",  "<Gamepad>/dpad/up",
    "<Gamepad>/dpad/down",  "<Gamepad>/dpad/left",    "<Gamepad>/dpad/right",
    "<Gamepad>/dpad",       "<Gamepad>/leftStick"};

// The actions every device family must keep a way to press.
constexpr const char* kAlwaysReachable[] = {"Pause", "Back"};

const json* FindMain(const json& root) {
  auto maps = root.find("maps");
  if (maps == root.end() || !maps->is_array()) return nullptr;
  for (const json& m : *maps)
    if (m.is_object() && m.value("name", "") == kMap) return &m;
  return nullptr;
}

json* FindMain(json& root) {
  // Casting const away is allowed here because the caller's root is itself not const.
  return const_cast<json*>(FindMain(static_cast<const json&>(root)));
}

// A row holds only control paths, so interactions, processors and groups come out empty.
json PlainBinding(const std::string& action, const std::string& path) {
  return json{{"name", ""},
              {"id", ""},
              {"path", path},
              {"interactions", ""},
              {"processors", ""},
              {"groups", ""},
              {"action", action},
              {"isComposite", false},
              {"isPartOfComposite", false}};
}

bool FitsRow(const BindingTable::Row& row, DeviceFamily family, std::string_view path) {
  // Escape and anyKey can never be newly assigned, though LoadOverrides still accepts them in a
  // row that has them built in.
  if (path == "<Keyboard>/escape" || path == "<Keyboard>/anyKey") return false;
  auto f = FamilyOfPath(path);
  if (!f || *f != family) return false;
  InputControl c = InputControl::Parse(path);
  if (!c.valid()) return false;
  if (c.device() == DeviceKind::Mouse && c.isVector()) return false;  // movement, wheel
  // Vector rows take only vector controls and button rows only single ones.
  return c.isVector() == row.vector;
}

bool IsMenuControl(std::string_view path) {
  return std::find(std::begin(kMenuControls), std::end(kMenuControls), path) !=
         std::end(kMenuControls);
}

// Only grows a list: one that already has more than kSlots entries keeps them all.
void Pad(std::vector<std::string>& slots) {
  if (slots.size() < BindingTable::kSlots) slots.resize(BindingTable::kSlots);
}

}  // namespace

// Keyboard and mouse form one family, so a key and a mouse button can share a row's list and trade
// places.
std::optional<DeviceFamily> FamilyOfPath(std::string_view path) {
  InputControl c = InputControl::Parse(path);
  if (!c.valid()) return std::nullopt;
  switch (c.device()) {
    case DeviceKind::Keyboard:
    case DeviceKind::Mouse:
      return DeviceFamily::KeyboardMouse;
    case DeviceKind::Gamepad:
      return DeviceFamily::Gamepad;
    case DeviceKind::Unknown:
      break;
  }
  return std::nullopt;
}

// Leaves out vector and keyboard_mouse_fixed, which the constructor sets and rebinding never
// changes.
bool operator==(const BindingTable::Row& a, const BindingTable::Row& b) {
  return a.action == b.action && a.part == b.part && a.keyboard_mouse == b.keyboard_mouse &&
         a.gamepad == b.gamepad;
}

// Reads the actions first and the bindings second, since a binding needs its action's row to
// exist. Throws when the text is unusable or has no "Main" map.
BindingTable::BindingTable(std::string_view action_text) : text_(action_text) {
  // Builds the set once so a text the game could not use fails here with the same reason.
  InputActionAsset::FromJson(action_text);
  json root = json::parse(action_text.begin(), action_text.end());
  const json* main = FindMain(root);
  if (!main) throw InputError("input actions: no map \"Main\"");

  for (const json& a : main->value("actions", json::array())) {
    Row row;
    row.action = a.value("name", "");
    const std::string control = a.value("expectedControlType", "");
    row.vector = control == "Vector2" || control == "Stick" || control == "Dpad";
    // A vector action's keyboard side is locked; its single keys are rebound through the rows of
    // its composite parts.
    row.keyboard_mouse_fixed = row.vector;
    rows_.push_back(row);
  }
  // Slots in the stored order; a composite's parts become rows of their own after the action.
  for (const json& b : main->value("bindings", json::array())) {
    const std::string action = b.value("action", "");
    const std::string path = b.value("path", "");
    // A composite's own entry names no single control; ActionText copies it over from the original
    // text.
    if (b.value("isComposite", false)) continue;
    const bool part = b.value("isPartOfComposite", false);
    const std::string part_name = part ? b.value("name", "") : "";
    Row* row = FindRow(action, part_name);
    if (!row) {
      auto owner = std::find_if(rows_.begin(), rows_.end(),
                                [&](const Row& r) { return r.action == action && r.part.empty(); });
      // Bindings of an action that is not listed get no row; ActionText passes them through.
      if (owner == rows_.end()) continue;
      // After the action's own row and its earlier parts.
      auto at = owner + 1;
      while (at != rows_.end() && at->action == action) ++at;
      Row part_row;
      part_row.action = action;
      part_row.part = part_name;
      // Inserting may move the whole vector, so the row is taken from insert's result and older
      // pointers into rows_ must not be used after it.
      row = &*rows_.insert(at, part_row);
    }
    auto family = FamilyOfPath(path);
    if (!family) continue;
    std::vector<std::string>& slots = SlotsOf(*row, *family);
    // An empty slot first (a shorter list than the other family's), else one more.
    auto free = std::find(slots.begin(), slots.end(), "");
    // The first key is appended to an empty list, which Pad then fills up with empty slots; the
    // second key takes the first of those instead of making the list longer.
    if (free != slots.end())
      *free = path;
    else
      slots.push_back(path);
    Pad(row->keyboard_mouse);
    Pad(row->gamepad);
  }
  // Catches the rows that got no usable binding and so were not padded in the loop above.
  for (Row& r : rows_) {
    Pad(r.keyboard_mouse);
    Pad(r.gamepad);
  }
  // Copied after padding, so that an untouched list compares equal to its default.
  defaults_ = rows_;
}

// An empty part means the action's own row. The pointer goes straight into rows_ and is valid only
// until the vector is reassigned or grows.
BindingTable::Row* BindingTable::FindRow(std::string_view action, std::string_view part) {
  for (Row& r : rows_)
    if (r.action == action && r.part == part) return &r;
  return nullptr;
}

const BindingTable::Row* BindingTable::FindRow(std::string_view action,
                                               std::string_view part) const {
  for (const Row& r : rows_)
    if (r.action == action && r.part == part) return &r;
  return nullptr;
}

const BindingTable::Row* BindingTable::FindDefault(std::string_view action,
                                                   std::string_view part) const {
  for (const Row& r : defaults_)
    if (r.action == action && r.part == part) return &r;
  return nullptr;
}

std::vector<std::string>& BindingTable::SlotsOf(Row& row, DeviceFamily family) {
  return family == DeviceFamily::Gamepad ? row.gamepad : row.keyboard_mouse;
}

const std::vector<std::string>& BindingTable::SlotsOf(const Row& row, DeviceFamily family) {
  return family == DeviceFamily::Gamepad ? row.gamepad : row.keyboard_mouse;
}

// An unknown row, an index out of range and an empty slot all read as "".
std::string BindingTable::Get(const BindingSlot& slot) const {
  const Row* row = FindRow(slot.action, slot.part);
  if (!row || slot.index < 0) return "";
  const auto& slots = SlotsOf(*row, slot.family);
  return slot.index < static_cast<int>(slots.size()) ? slots[slot.index] : "";
}

// Also checks that the row exists and the index is in range, which Rebind relies on before it
// indexes the list.
bool BindingTable::Rebindable(const BindingSlot& slot) const {
  const Row* row = FindRow(slot.action, slot.part);
  if (!row || slot.index < 0 || slot.index >= static_cast<int>(SlotsOf(*row, slot.family).size()))
    return false;
  if (slot.family == DeviceFamily::KeyboardMouse) return !row->keyboard_mouse_fixed;
  // A composite's parts are keys; the gamepad moves with its stick row.
  return row->part.empty();
}

bool BindingTable::Fits(const BindingSlot& slot, std::string_view path) const {
  const Row* row = FindRow(slot.action, slot.part);
  return row && FitsRow(*row, slot.family, path);
}

// Puts path into the slot and gives the slot's old control to any other row of the same family
// that held path. The change is made first and checked afterwards, because only the finished set
// of rows shows whether Pause and Back can still be pressed.
RebindResult BindingTable::Rebind(const BindingSlot& slot, const std::string& path) {
  RebindResult result;
  if (!Rebindable(slot) || !Fits(slot, path)) {
    result.outcome = RebindResult::Outcome::Refused;
    result.refusal = "unfit";
    result.refused_action = slot.action;
    result.refused_control = path;
    return result;
  }
  Row* row = FindRow(slot.action, slot.part);
  std::vector<std::string>& slots = SlotsOf(*row, slot.family);
  // A copy, since the slot is overwritten before the old control is handed on.
  const std::string old = slots[slot.index];
  if (old == path) return result;

  // All rows are saved, because a swap can reach beyond the row being bound.
  const std::vector<Row> before = rows_;
  auto same_row = std::find(slots.begin(), slots.end(), path);
  if (same_row != slots.end()) {
    // A move within the row: the two slots trade, nothing else is touched.
    *same_row = old;
    slots[slot.index] = path;
  } else {
    slots[slot.index] = path;
    for (Row& other : rows_) {
      // The bound row now holds path itself and must not be treated as a conflict.
      if (&other == row) continue;
      auto& theirs = SlotsOf(other, slot.family);
      for (size_t i = 0; i < theirs.size(); ++i) {
        if (theirs[i] != path) continue;
        const bool has_old =
            !old.empty() && std::find(theirs.begin(), theirs.end(), old) != theirs.end();
        // If one row goes from E to Q and another held Q, the other gets E. It gets an empty slot
        // instead when it already has E or E does not fit it; Escape never fits, so it is never
        // passed on.
        theirs[i] = has_old || !FitsRow(other, slot.family, old) ? "" : old;
        result.swapped.push_back({other.action, other.part, slot.family, static_cast<int>(i)});
      }
    }
  }
  if (auto refused = CheckReachable()) {
    // Undoes the swaps along with the new binding, so a refusal leaves the table as it was.
    rows_ = before;
    return *refused;
  }
  result.outcome =
      result.swapped.empty() ? RebindResult::Outcome::Bound : RebindResult::Outcome::Swapped;
  return result;
}

// Reports the first broken rule for Pause, then Back: no menu control in either family, at least
// one keyboard key, at least one gamepad button. Empty means all hold.
std::optional<RebindResult> BindingTable::CheckReachable() const {
  for (const char* action : kAlwaysReachable) {
    const Row* row = FindRow(action, "");
    // An action the map does not have is not demanded.
    if (!row) continue;
    RebindResult refused;
    refused.outcome = RebindResult::Outcome::Refused;
    refused.refused_action = action;
    for (const auto* slots : {&row->keyboard_mouse, &row->gamepad})
      for (const std::string& p : *slots)
        if (IsMenuControl(p)) {
          refused.refusal = "menu_control";
          refused.refused_control = p;
          return refused;
        }
    // A mouse button does not count: the path has to begin with "<Keyboard>/".
    const bool key =
        std::any_of(row->keyboard_mouse.begin(), row->keyboard_mouse.end(),
                    [](const std::string& p) { return p.rfind("<Keyboard>/", 0) == 0; });
    if (!key) {
      refused.refusal = "needs_key";
      return refused;
    }
    // Sticks and other vector controls do not count as a button.
    const bool button = std::any_of(row->gamepad.begin(), row->gamepad.end(), [](const auto& p) {
      InputControl c = InputControl::Parse(p);
      return c.valid() && c.device() == DeviceKind::Gamepad && !c.isVector();
    });
    if (!button) {
      refused.refusal = "needs_button";
      return refused;
    }
  }
  return std::nullopt;
}

void BindingTable::ResetToDefaults() {
  rows_ = defaults_;
}

// Yields "{}" when nothing was changed. LoadOverrides accepts that text and ends up with the
// defaults.
std::string BindingTable::OverridesText() const {
  json out = json::object();
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& r = rows_[i];
    const Row& d = defaults_[i];
    // A part's key joins both names with a slash, such as "Move/up" for part "up" of an action
    // "Move".
    const std::string target = r.part.empty() ? r.action : r.action + "/" + r.part;
    // The whole list is written, empty slots included, so each control returns to its own
    // position.
    if (r.keyboard_mouse != d.keyboard_mouse) out[target][kKeyboardMouse] = r.keyboard_mouse;
    if (r.gamepad != d.gamepad) out[target][kGamepad] = r.gamepad;
  }
  return out.dump();
}

// Works all or nothing: on any failure the rows are as they were before the call and error, if
// given, holds the reason.
bool BindingTable::LoadOverrides(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // The last argument turns exceptions off, so broken text gives a discarded value and is reported
  // like the other errors.
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) return fail("not valid JSON");
  if (!root.is_object()) return fail("not a JSON object");

  const std::vector<Row> kept = rows_;
  // Starts from the defaults, so rows the text does not name go back to the built-in controls and
  // do not keep current changes.
  rows_ = defaults_;
  auto restore = [&](const std::string& why) {
    rows_ = kept;
    return fail(why);
  };
  for (const auto& [target, families] : root.items()) {
    const size_t slash = target.find('/');
    // Without a slash, substr takes the whole target as the action and the part stays empty.
    const std::string action = target.substr(0, slash);
    const std::string part = slash == std::string::npos ? "" : target.substr(slash + 1);
    Row* row = FindRow(action, part);
    if (!row) return restore("no control row \"" + target + "\"");
    if (!families.is_object()) return restore("\"" + target + "\" is not an object");
    for (const auto& [name, list] : families.items()) {
      DeviceFamily family;
      if (name == kKeyboardMouse)
        family = DeviceFamily::KeyboardMouse;
      else if (name == kGamepad)
        family = DeviceFamily::Gamepad;
      else
        return restore("\"" + target + "\" has no device family \"" + name + "\"");
      std::vector<std::string>& slots = SlotsOf(*row, family);
      if (!list.is_array() || list.size() > slots.size())
        return restore("\"" + target + "/" + name + "\" is not a list of at most " +
                       std::to_string(slots.size()) + " controls");
      std::vector<std::string> paths;
      for (const json& p : list) {
        if (!p.is_string()) return restore("\"" + target + "/" + name + "\" holds a non-text");
        paths.push_back(p.get<std::string>());
      }
      // A shorter list is allowed; the remaining slots become empty.
      paths.resize(slots.size());
      // Checked before Rebindable, so a locked row may appear in the text as long as it repeats
      // the built-in controls.
      if (paths == slots) continue;
      // Index 0 stands for the whole list, because Rebindable gives the same answer for every
      // index in range.
      BindingSlot probe{action, part, family, 0};
      if (!Rebindable(probe)) return restore("\"" + target + "/" + name + "\" cannot be changed");
      // What the built-in row holds stays allowed there (Escape, which no capture takes).
      const std::vector<std::string>& built_in = SlotsOf(*FindDefault(action, part), family);
      for (const std::string& p : paths)
        if (!p.empty() && !FitsRow(*row, family, p) &&
            std::find(built_in.begin(), built_in.end(), p) == built_in.end())
          return restore("\"" + p + "\" does not fit \"" + target + "/" + name + "\"");
      slots = paths;
    }
  }
  // Runs only after all rows are in place, since a half-loaded table could break the rules for a
  // moment.
  if (auto refused = CheckReachable())
    return restore(refused->refused_action + " could not be reached (" + refused->refusal + ")");
  return true;
}

std::string BindingTable::ActionText() const {
  // An unchanged table returns the original text exactly, without parsing and reformatting it.
  if (IsDefault()) return text_;
  json root = json::parse(text_);
  // Not null: the constructor would have thrown on a text without this map.
  json* main = FindMain(root);
  const json old = main->value("bindings", json::array());
  json bindings = json::array();
  // Bindings the table does not hold (other devices, other maps' actions) stay as they were.
  std::vector<json> composites;
  for (const json& b : old) {
    if (b.value("isComposite", false)) {
      composites.push_back(b);
      continue;
    }
    // Parts are left out here because they are written again from their rows below.
    if (b.value("isPartOfComposite", false)) continue;
    const std::string path = b.value("path", "");
    if (!FamilyOfPath(path) || !FindRow(b.value("action", ""), "")) bindings.push_back(b);
  }
  for (const Row& r : rows_) {
    if (!r.part.empty()) continue;
    for (const auto* slots : {&r.keyboard_mouse, &r.gamepad})
      for (const std::string& p : *slots)
        if (!p.empty()) bindings.push_back(PlainBinding(r.action, p));
    for (const json& c : composites) {
      if (c.value("action", "") != r.action) continue;
      // The composite's entry goes first and its parts directly after it; a part names only its
      // action, so its position is what ties it to the composite.
      bindings.push_back(c);
      for (const Row& part : rows_)
        if (part.action == r.action && !part.part.empty())
          for (const std::string& p : part.keyboard_mouse)
            if (!p.empty()) {
              json b = PlainBinding(r.action, p);
              b["name"] = part.part;
              b["isPartOfComposite"] = true;
              bindings.push_back(b);
            }
    }
  }
  (*main)["bindings"] = bindings;
  return root.dump(2);
}

}  // namespace sw

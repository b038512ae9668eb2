/*
 * Builds maps and actions from the JSON action text and finds them again by name or id. Text of
 * the wrong shape throws InputError, while a binding that names an unknown action or control
 * leaves a warning and loading goes on. The asset owns its maps and each map its actions, so the
 * pointers that lookups return are borrowed and end with the asset. Enabling, disabling and
 * listing pass from the asset through the maps to the actions.
 */
#include "input/input_action_map.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace sw {

namespace {

using nlohmann::json;

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has. The
  // casts are needed since std::tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Ids may be written with or without braces.
bool SameId(std::string_view id, std::string_view query) {
  // Without this, an empty query would match the first entry that has no id.
  if (id.empty()) return false;
  if (query.size() > 2 && query.front() == '{' && query.back() == '}')
    query = query.substr(1, query.size() - 2);
  return EqualsNoCase(id, query);
}

// A missing key and a null both read as "", so optional fields need no check by the caller;
// another type throws with `where` naming the place.
std::string Text(const json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return "";
  if (!it->is_string()) throw InputError(where + ": \"" + key + "\" is not a text");
  return it->get<std::string>();
}

bool Flag(const json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return false;
  if (!it->is_boolean()) throw InputError(where + ": \"" + key + "\" is not true or false");
  return it->get<bool>();
}

// Returns a reference into `j`, which must outlive its use. The empty list is static so that the
// reference stays valid when the key is missing.
const json& List(const json& j, const char* key, const std::string& where) {
  static const json kEmpty = json::array();
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return kEmpty;
  if (!it->is_array()) throw InputError(where + ": \"" + key + "\" is not a list");
  return *it;
}

// The spelling must match exactly, unlike in name lookups. An action without a type becomes a
// Value action and so always checks the initial state.
InputActionType TypeFromName(const std::string& type, const std::string& where) {
  if (type.empty() || type == "Value") return InputActionType::Value;
  if (type == "Button") return InputActionType::Button;
  if (type == "PassThrough") return InputActionType::PassThrough;
  throw InputError(where + ": unknown action type \"" + type + "\"");
}

}  // namespace

// ---- InputActionMap ----------------------------------------------------------------------

std::vector<InputBinding> InputActionMap::bindings() const {
  // Copies, grouped by action in the order of the actions, which may differ from the order in the
  // text.
  std::vector<InputBinding> out;
  for (const auto& a : actions_) out.insert(out.end(), a->bindings().begin(), a->bindings().end());
  return out;
}

// The first action whose name or id matches wins, ignoring case; a miss gives null unless the
// caller asked for an exception.
InputAction* InputActionMap::FindAction(std::string_view name_or_id,
                                        bool throw_if_not_found) const {
  for (const auto& a : actions_)
    if (EqualsNoCase(a->name(), name_or_id) || SameId(a->id(), name_or_id)) return a.get();
  if (throw_if_not_found)
    throw InputError("no action \"" + std::string(name_or_id) + "\" in input action map \"" +
                     name_ + "\"");
  return nullptr;
}

void InputActionMap::Enable() {
  for (auto& a : actions_) a->Enable();
}

void InputActionMap::Disable() {
  for (auto& a : actions_) a->Disable();
}

// One enabled action is enough, so a map can count as enabled while some of its actions are off;
// an empty map does not.
bool InputActionMap::enabled() const {
  return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->enabled(); });
}

// The returned pointer stays good when actions_ grows, because the vector moves the owning
// pointers and not the actions.
InputAction* InputActionMap::AddAction(std::unique_ptr<InputAction> action) {
  actions_.push_back(std::move(action));
  return actions_.back().get();
}

// ---- InputActionAsset --------------------------------------------------------------------

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    // Rethrown as InputError so that callers have one exception type to handle for bad text.
    throw InputError(std::string("input actions: not valid JSON (") + e.what() + ")");
  }
  if (!root.is_object()) throw InputError("input actions: the text is not a JSON object");

  auto asset = std::make_unique<InputActionAsset>();
  asset->name_ = Text(root, "name", "input actions");
  for (const json& scheme : List(root, "controlSchemes", "input actions")) {
    if (!scheme.is_object()) throw InputError("input actions: a control scheme is not an object");
    asset->control_schemes_.push_back(Text(scheme, "name", "control scheme"));
  }
  for (const json& m : List(root, "maps", "input actions")) {
    if (!m.is_object()) throw InputError("input actions: a map is not an object");
    std::string map_name = Text(m, "name", "input action map");
    std::string where = "input action map \"" + map_name + "\"";
    // The map keeps a pointer back to the asset, through which its actions reach the binding mask
    // and device list. The asset sits on the heap, so handing over its unique_ptr does not move
    // it.
    auto map = std::make_unique<InputActionMap>(asset.get(), map_name, Text(m, "id", where));
    for (const json& a : List(m, "actions", where)) {
      if (!a.is_object()) throw InputError(where + ": an action is not an object");
      std::string name = Text(a, "name", where);
      std::string at = where + ", action \"" + name + "\"";
      if (name.empty()) throw InputError(where + ": an action has no name");
      // The lookup ignores case and covers ids too, so "jump" after "Jump" is refused, and so is a
      // name equal to an earlier action's id.
      if (map->FindAction(name)) throw InputError(at + ": the name is used twice");
      auto action = std::make_unique<InputAction>(
          map.get(), name, TypeFromName(Text(a, "type", at), at), Text(a, "id", at),
          Text(a, "expectedControlType", at), Text(a, "processors", at),
          Text(a, "interactions", at), Flag(a, "initialStateCheck", at));
      std::vector<std::string> warnings;
      InputProcessor::ParseList(action->processors(), &warnings);
      for (auto& w : warnings) asset->warnings_.push_back(at + ": " + w);
      map->AddAction(std::move(action));
    }
    // Bindings come after the map's actions because each is attached by looking its action up.
    // Their order is kept per action: a composite still gets its parts when bindings of other
    // actions stand between them.
    for (const json& b : List(m, "bindings", where)) {
      if (!b.is_object()) throw InputError(where + ": a binding is not an object");
      InputBinding binding;
      binding.name = Text(b, "name", where);
      binding.id = Text(b, "id", where);
      binding.path = Text(b, "path", where);
      binding.interactions = Text(b, "interactions", where);
      binding.processors = Text(b, "processors", where);
      binding.groups = Text(b, "groups", where);
      binding.action = Text(b, "action", where);
      binding.isComposite = Flag(b, "isComposite", where);
      binding.isPartOfComposite = Flag(b, "isPartOfComposite", where);
      // A binding without an action finds nothing, as names are not empty and empty ids do not
      // match; it ends in the warning below.
      InputAction* action = map->FindAction(binding.action);
      if (!action) {
        asset->warnings_.push_back(where + ": binding \"" + binding.path +
                                   "\" names no action of the map (\"" + binding.action +
                                   "\"); ignored");
        continue;
      }
      action->AddBinding(binding, &asset->warnings_);
    }
    asset->maps_.push_back(std::move(map));
  }
  return asset;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name_or_id,
                                                bool throw_if_not_found) const {
  for (const auto& m : maps_)
    if (EqualsNoCase(m->name(), name_or_id) || SameId(m->id(), name_or_id)) return m.get();
  if (throw_if_not_found)
    throw InputError("no input action map \"" + std::string(name_or_id) + "\" in \"" + name_ +
                     "\"");
  return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view name_or_id,
                                          bool throw_if_not_found) const {
  // "Main/Jump" is split at the first slash and searched in that map alone. Plain "Jump" tries the
  // maps in order and takes the first hit, so a name used in two maps needs the longer form.
  if (size_t slash = name_or_id.find('/'); slash != std::string_view::npos) {
    if (InputActionMap* m = FindActionMap(name_or_id.substr(0, slash)))
      if (InputAction* a = m->FindAction(name_or_id.substr(slash + 1))) return a;
  } else {
    for (const auto& m : maps_)
      if (InputAction* a = m->FindAction(name_or_id)) return a;
  }
  if (throw_if_not_found)
    throw InputError("no input action \"" + std::string(name_or_id) + "\" in \"" + name_ + "\"");
  return nullptr;
}

// The index counts within the found action's own bindings(), composite parts included, and not
// across the asset. `action` may be null; on a miss it is set to null and -1 returned.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction** action) const {
  for (InputAction* a : actions()) {
    const auto& b = a->bindings();
    for (size_t i = 0; i < b.size(); ++i)
      if (mask.Matches(b[i])) {
        if (action) *action = a;
        return static_cast<int>(i);
      }
  }
  if (action) *action = nullptr;
  return -1;
}

// Compares addresses without reading through `action`, so null gives false.
bool InputActionAsset::Contains(const InputAction* action) const {
  for (InputAction* a : actions())
    if (a == action) return true;
  return false;
}

std::vector<InputAction*> InputActionAsset::actions() const {
  std::vector<InputAction*> out;
  for (const auto& m : maps_)
    for (const auto& a : m->actions()) out.push_back(a.get());
  return out;
}

std::vector<InputBinding> InputActionAsset::bindings() const {
  std::vector<InputBinding> out;
  for (const auto& m : maps_) {
    // Held in a variable because each call returns a new vector, and begin and end must come from
    // the same one.
    auto b = m->bindings();
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

void InputActionAsset::Enable() {
  for (auto& m : maps_) m->Enable();
}

// Actions that are started or performed fire canceled on the way, so handlers run during this
// call.
void InputActionAsset::Disable() {
  for (auto& m : maps_) m->Disable();
}

}  // namespace sw

#include <cstdio>
#include <nlohmann/json.hpp>

#include "input/inputs.h"

namespace sw {
namespace {

// The shipped action set as tables: data/input/inputs.json holds the same (a test keeps the two
// equal), and this copy is used when that file is missing or damaged, so the game still has
// controls.
struct ActionRow {
  const char* name;
  const char* type;
  const char* control;
  const char* processors;
  bool initial_state_check;
};

struct BindingRow {
  const char* action;
  const char* path;
  const char* name = "";  // a composite's name, or its part ("up", "left", ...)
  bool composite = false;
  bool part_of_composite = false;
};

const ActionRow kActions[] = {
    {"Movement", "Value", "Vector2", "", true},
    {"Jump", "Button", "Button", "", false},
    {"Shoot", "Button", "Button", "", false},
    {"AutoAttack", "Button", "Button", "", false},
    {"WandDirection", "Value", "Vector2", "StickDeadzone(min=0.8)", true},
    {"Pause", "Button", "Button", "", false},
    {"Back", "Button", "Button", "", false},
};

const BindingRow kBindings[] = {
    {"Movement", "<Gamepad>/leftStick"},
    {"Movement", "2DVector", "Keyboard", true},
    {"Movement", "<Keyboard>/w", "up", false, true},
    {"Movement", "<Keyboard>/s", "down", false, true},
    {"Movement", "<Keyboard>/a", "left", false, true},
    {"Movement", "<Keyboard>/d", "right", false, true},
    {"Jump", "<Keyboard>/space"},
    {"Jump", "<Gamepad>/leftTrigger"},
    {"Jump", "<Keyboard>/w"},
    {"Jump", "<Gamepad>/buttonSouth"},
    {"Shoot", "<Gamepad>/rightTrigger"},
    {"Shoot", "<Mouse>/leftButton"},
    {"AutoAttack", "<Keyboard>/q"},
    {"AutoAttack", "<Gamepad>/buttonNorth"},
    {"WandDirection", "<Gamepad>/rightStick"},
    {"WandDirection", "<Mouse>/delta"},
    {"Pause", "<Keyboard>/escape"},
    {"Pause", "<Gamepad>/start"},
    {"Pause", "<Keyboard>/p"},
    {"Back", "<Keyboard>/escape"},
    {"Back", "<Gamepad>/buttonEast"},
};

// The ids of the map, its actions and its bindings, in that order, as the data file has them.
std::string Id(int k) {
  char tail[16];
  std::snprintf(tail, sizeof tail, "%012x", 977 + 127927 * k);
  return std::string("5be1a7e0-0000-0000-0000-") + tail;
}

std::string Build() {
  using nlohmann::json;
  int k = 0;
  json map = {{"name", "Main"}, {"id", Id(k++)}};
  json actions = json::array(), bindings = json::array();
  for (const ActionRow& a : kActions)
    actions.push_back({{"name", a.name},
                       {"type", a.type},
                       {"id", Id(k++)},
                       {"expectedControlType", a.control},
                       {"processors", a.processors},
                       {"interactions", ""},
                       {"initialStateCheck", a.initial_state_check}});
  for (const BindingRow& b : kBindings)
    bindings.push_back({{"name", b.name},
                        {"id", Id(k++)},
                        {"path", b.path},
                        {"interactions", ""},
                        {"processors", ""},
                        {"groups", ""},
                        {"action", b.action},
                        {"isComposite", b.composite},
                        {"isPartOfComposite", b.part_of_composite}});
  map["actions"] = std::move(actions);
  map["bindings"] = std::move(bindings);
  json set = {{"name", "Inputs"}, {"maps", json::array({map})}, {"controlSchemes", json::array()}};
  return set.dump();
}

}  // namespace

const std::string& Inputs::DefaultJson() {
  static const std::string text = Build();
  return text;
}

}  // namespace sw

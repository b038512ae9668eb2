/*
 * Splits a binding path into device and control, builds a text table key from them and looks up
 * the name, falling back to the bare control.
 */
#include "game/control_names.h"

#include <cctype>

#include "platform/core/false_restrict.h"
#include "platform/localization/localization.h"

namespace sw::game {
namespace {

constexpr const char* kTable = "Controls";

}  // namespace

std::string ControlName(const std::string& path) {
  if (path.empty()) return Localization::GetText(kTable, "empty");
  const size_t close = path.find(">/");
  if (close == std::string::npos) return path;
  // For "<Keyboard>/space" close is 9, which gives "Keyboard" and "space".
  const std::string device = path.substr(1, close - 1);
  const std::string control = path.substr(close + 2);
  std::string entry;
  if (device == "Keyboard") {
    if (control.size() == 1) return std::string(1, static_cast<char>(std::toupper(control[0])));
    SW_FALSE_RESTRICT_BEGIN
    if (control.size() <= 3 && control[0] == 'f') return "F" + control.substr(1);
    SW_FALSE_RESTRICT_END
    entry = "key_" + control;
  } else if (device == "Mouse") {
    entry = "mouse_" + control;
  } else if (device == "Gamepad") {
    entry = "pad_" + control;
    // Turns "pad_dpad/up" into the key "pad_dpad_up".
    for (char& c : entry)
      if (c == '/') c = '_';
  }
  // An unknown device leaves the entry empty and skips the lookup.
  if (!entry.empty() && Localization::HasText(kTable, entry))
    return Localization::GetText(kTable, entry);
  return control;
}

}  // namespace sw::game

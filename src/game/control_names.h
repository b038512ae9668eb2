#pragma once
// The names players know controls by, in the selected language ("Space", "South button",
// "Left mouse"), from a binding path of the action map ("<Keyboard>/space").
#include <string>

namespace sw::game {

/// The name of the control at `path`; the dash of an empty slot for an empty path, and the
/// control's own name when the language has none for it.
std::string ControlName(const std::string& path);

}  // namespace sw::game

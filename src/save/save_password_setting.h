#pragma once
// The store's default password, a setting: SPELLWAVE_SAVE_PASSWORD when it is set and not
// empty, otherwise the factory value that every existing save file was written with.
#include <string>

namespace Core::Management {

/// Name of the environment variable that overrides the default password.
inline constexpr const char* kSavePasswordVariable = "SPELLWAVE_SAVE_PASSWORD";

/// The setting, read on first use and kept for the rest of the process.
const std::string& SavePasswordSetting();
/// Reads the setting again (for tools that set the variable, and for test fixtures).
void ReloadSavePasswordSetting();

}  // namespace Core::Management

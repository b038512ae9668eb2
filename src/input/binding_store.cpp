#include "input/binding_store.h"

#include "platform/log/log.h"
#include "save/save_manager.h"

namespace sw {

namespace {
// The last damaged value warned about: a scene reload reads it again, and one warning is
// enough until the player changes the controls.
std::string& WarnedValue() {
  static std::string value;
  return value;
}
}  // namespace

bool LoadStoredBindings(BindingTable& table) {
  using Core::Management::SaveManager;
  const std::string text = SaveManager::GetValue(kBindingsKey, std::string());
  table.ResetToDefaults();
  if (text.empty()) return false;
  std::string error;
  if (table.LoadOverrides(text, &error)) return true;
  if (WarnedValue() != text) {
    WarnedValue() = text;
    Log::Warning(std::string("Controls: the stored \"") + kBindingsKey + "\" is ignored (" + error +
                 "); the built-in controls apply");
  }
  return false;
}

bool StoreBindings(const BindingTable& table) {
  using Core::Management::SaveManager;
  WarnedValue().clear();
  return SaveManager::SetValue(kBindingsKey, table.OverridesText());
}

}  // namespace sw

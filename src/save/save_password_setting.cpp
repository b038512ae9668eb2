#include "save/save_password_setting.h"

#include <cstdlib>

namespace Core::Management {
namespace {

// Out of the box the store uses this password, so save files from earlier builds still read.
constexpr const char* kFactoryPassword = "StandardPhrase1";

std::string ReadSetting() {
  const char* value = std::getenv(kSavePasswordVariable);
  if (value != nullptr && *value != '\0') return value;
  return kFactoryPassword;
}

std::string& Setting() {
  static std::string setting = ReadSetting();
  return setting;
}

}  // namespace

const std::string& SavePasswordSetting() {
  return Setting();
}

void ReloadSavePasswordSetting() {
  Setting() = ReadSetting();
}

}  // namespace Core::Management

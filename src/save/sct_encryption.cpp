/*
 * Builds the encryption record and its setters, which store the new value first and fire the
 * change event second, so a listener reading the record sees the new state.
 */
#include "save/sct_encryption.h"

#include "save/save_password_setting.h"

namespace Core::Management {

// Copies the setting as it stands now; a later ReloadSavePasswordSetting does not reach this
// record.
SctEncryption::SctEncryption() : password(SavePasswordSetting()) {}

SctEncryption::SctEncryption(std::string encryption_name, bool encryption_state,
                             std::string encryption_password)
    : encryptionName(std::move(encryption_name)),
      password(std::move(encryption_password)),
      encryption(encryption_state) {}

void SctEncryption::EncryptionName(std::string value) {
  encryptionName = std::move(value);
  onValueChanged.Invoke();
}

void SctEncryption::Password(std::string value) {
  password = std::move(value);
  onValueChanged.Invoke();
}

void SctEncryption::Encryption(bool value) {
  encryption = value;
  onValueChanged.Invoke();
}

}  // namespace Core::Management

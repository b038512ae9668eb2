#pragma once
// SctEncryption: whether values are encrypted and with which password.
#include <string>

#include "save/change_event.h"

namespace Core::Management {

/// A named encryption choice. Every change through a property notifies OnValueChanged.
class SctEncryption {
 public:
  /// No name, the default password setting, encryption on.
  SctEncryption();
  /// A record with all three values given.
  SctEncryption(std::string encryption_name, bool encryption_state,
                std::string encryption_password);

  const std::string& EncryptionName() const { return encryptionName; }
  void EncryptionName(std::string value);
  const std::string& Password() const { return password; }
  void Password(std::string value);
  bool Encryption() const { return encryption; }
  void Encryption(bool value);

  /// The change event; replace it with OnValueChanged(event).
  ChangeEvent& OnValueChanged() { return onValueChanged; }
  void OnValueChanged(ChangeEvent event) { onValueChanged = std::move(event); }

 private:
  ChangeEvent onValueChanged;
  std::string encryptionName;
  std::string password;
  bool encryption = true;
};

}  // namespace Core::Management

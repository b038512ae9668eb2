// The SetValue and SetValues shapes: each picks a file record and an encryption record and
// runs the core write.
#include "save/save_manager.h"

namespace Core::Management {
namespace {

// Maps each SetValue and SetValues form onto one call of Set, filling in what the caller left out.
// The single-value forms wrap their pair in a one-element list and call the SetValues form of the
// same shape, which picks the file and the encryption. Missing path parts come from the default
// path. Encryption is the default record, a record given by the caller, or one built here from a
// flag and a password.
SctEncryption OnTheFly(bool state, const std::string& password) {
  // The name is empty because the record serves one Set call and is never registered. It is a
  // temporary that lives until the end of the calling expression, long enough for the ok flag to
  // be copied out.
  return SctEncryption("", state, password);
}

}  // namespace

// Does the same write as the SetValues form with both records, but returns the whole WriteResult,
// where the bool forms keep only its ok flag.
WriteResult SaveManager::SetValuesChecked(const std::vector<SctValue>& Values,
                                          const SctFilePath& FilePath,
                                          const SctEncryption& Encryption) {
  return Set(Values, FilePath, Encryption);
}

bool SaveManager::SetValues(const std::vector<SctValue>& Values) {
  return Set(Values, DefaultPath(), DefaultEncryption()).ok;
}
// Only the folder changes; file name and extension still come from the default path. With its
// initial parts, a folder Slot1 means the file name Preferences and the extension sav inside
// Slot1.
bool SaveManager::SetValues(const std::vector<SctValue>& Values, const std::string& FolderPath) {
  return Set(Values, MakePath(FolderPath, DefaultFilename(), DefaultExtension()),
             DefaultEncryption())
      .ok;
}
// Here just the extension is taken from the default path.
bool SaveManager::SetValues(const std::vector<SctValue>& Values, const std::string& FolderPath,
                            const std::string& Filename) {
  return Set(Values, MakePath(FolderPath, Filename, DefaultExtension()), DefaultEncryption()).ok;
}
// The file is fully given by the caller, but whether the values are encrypted is still up to the
// default record.
bool SaveManager::SetValues(const std::vector<SctValue>& Values, const std::string& FolderPath,
                            const std::string& Filename, const std::string& Extension) {
  return Set(Values, MakePath(FolderPath, Filename, Extension), DefaultEncryption()).ok;
}
// The caller's flag replaces that of the default record, and only the password is borrowed from
// it. Passing false thus asks for plain text even when the default is to encrypt.
bool SaveManager::SetValues(const std::vector<SctValue>& Values, const std::string& FolderPath,
                            const std::string& Filename, const std::string& Extension,
                            bool EncryptionState) {
  return Set(Values, MakePath(FolderPath, Filename, Extension),
             OnTheFly(EncryptionState, DefaultEncryptionPassword()))
      .ok;
}
// Nothing comes from the defaults in this form. A password given together with false still travels
// in the record.
bool SaveManager::SetValues(const std::vector<SctValue>& Values, const std::string& FolderPath,
                            const std::string& Filename, const std::string& Extension,
                            bool EncryptionState, const std::string& Password) {
  return Set(Values, MakePath(FolderPath, Filename, Extension), OnTheFly(EncryptionState, Password))
      .ok;
}
bool SaveManager::SetValues(const std::vector<SctValue>& Values, const SctFilePath& FilePath) {
  return Set(Values, FilePath, DefaultEncryption()).ok;
}
// The flag must be a real bool: a string literal in that place would convert to true without an
// error.
bool SaveManager::SetValues(const std::vector<SctValue>& Values, const SctFilePath& FilePath,
                            bool EncryptionState) {
  return Set(Values, FilePath, OnTheFly(EncryptionState, DefaultEncryptionPassword())).ok;
}
bool SaveManager::SetValues(const std::vector<SctValue>& Values, const SctFilePath& FilePath,
                            bool EncryptionState, const std::string& Password) {
  return Set(Values, FilePath, OnTheFly(EncryptionState, Password)).ok;
}
// The encryption record goes to Set unchanged, name included, unlike the nameless records built
// from a flag.
bool SaveManager::SetValues(const std::vector<SctValue>& Values, const SctFilePath& FilePath,
                            const SctEncryption& Encryption) {
  return Set(Values, FilePath, Encryption).ok;
}

// The outer braces make the list and the inner ones its single pair. Each call runs a Set of its
// own, so several properties for one file are better passed together to SetValues, which needs
// one.
bool SaveManager::SetValue(const std::string& Property, const SaveValue& Value) {
  return SetValues({{Property, Value}});
}
bool SaveManager::SetValue(const std::string& Property, const SaveValue& Value,
                           const std::string& FolderPath) {
  return SetValues({{Property, Value}}, FolderPath);
}
bool SaveManager::SetValue(const std::string& Property, const SaveValue& Value,
                           const std::string& FolderPath, const std::string& Filename) {
  return SetValues({{Property, Value}}, FolderPath, Filename);
}
bool SaveManager::SetValue(const std::string& Property, const SaveValue& Value,
                           const std::string& FolderPath, const std::string& Filename,
                           const std::string& Extension) {
  return SetValues({{Property, Value}}, FolderPath, Filename, Extension);
}
// The password is left out on purpose, so the matching SetValues form supplies the default one.
bool SaveManager::SetValue(const std::string& Property, const SaveValue& Value,
                           const std::string& FolderPath, const std::string& Filename,
                           const std::string& Extension, bool EncryptionState) {
  return SetValues({{Property, Value}}, FolderPath, Filename, Extension, EncryptionState);
}
bool SaveManager::SetValue(const std::string& Property, const SaveValue& Value,
                           const std::string& FolderPath, const std::string& Filename,
                           const std::string& Extension, bool EncryptionState,
                           const std::string& Password) {
  return SetValues({{Property, Value}}, FolderPath, Filename, Extension, EncryptionState, Password);
}
bool SaveManager::SetValue(const std::string& Property, const SaveValue& Value,
                           const SctFilePath& FilePath) {
  return SetValues({{Property, Value}}, FilePath);
}
bool SaveManager::SetValue(const std::string& Property, const SaveValue& Value,
                           const SctFilePath& FilePath, bool EncryptionState) {
  return SetValues({{Property, Value}}, FilePath, EncryptionState);
}
bool SaveManager::SetValue(const std::string& Property, const SaveValue& Value,
                           const SctFilePath& FilePath, bool EncryptionState,
                           const std::string& Password) {
  return SetValues({{Property, Value}}, FilePath, EncryptionState, Password);
}
// Suits a record from the registry, but GetEncryptionByName may return null, so test the pointer
// before dereferencing it for this call.
bool SaveManager::SetValue(const std::string& Property, const SaveValue& Value,
                           const SctFilePath& FilePath, const SctEncryption& Encryption) {
  return SetValues({{Property, Value}}, FilePath, Encryption);
}

}  // namespace Core::Management

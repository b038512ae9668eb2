#pragma once
// The class-wide state of SaveManager, shared by its source files.
#include <string>
#include <vector>

#include "save/save_manager.h"

namespace Core::Management::detail {

struct SaveManagerState {
  SctFilePath defaultPath{"DefaultPath", "Preferences", "Preferences", "sav"};
  SctEncryption defaultEncryption;
  std::vector<SaveManager::PathRef> customFilePaths;
  std::vector<SaveManager::EncryptionRef> customEncryptions;
  bool debugMode = false;
  bool autoSave = false;
  // A store written with another password, which nothing may change (HoldStoreOfOtherPassword).
  std::string heldStore;

  SaveManagerState() {
    defaultEncryption.EncryptionName("DefaultEncryption");
    defaultEncryption.Encryption(true);
  }
};

SaveManagerState& State();

/// Outcome of the key test: whether the key is there, and why the test failed if it did.
struct KeyTestResult {
  bool found = false;
  bool failed = false;
  std::string error;
};

/// The key test on `file` (a complete path), with its messages.
KeyTestResult KeyTest(const std::string& keyname, const std::string& file);

/// RefreshPreferencesFolder(folder_name) for a write: false, with the reason, when the folder
/// is not there afterwards.
bool RefreshFolderForWrite(const std::string& folder_name, std::string& error);

/// Throws when `file` is the store held for its password, so nothing changes it.
void CheckNotHeld(const std::string& file);

}  // namespace Core::Management::detail

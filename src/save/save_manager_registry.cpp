// The named path and encryption registries, the defaults, value pairs and the debug output.
#include <stdexcept>

#include "platform/log/log.h"
#include "save/save_manager.h"
#include "save/save_manager_state.h"

namespace Core::Management {
namespace {

using detail::State;

// Keeps two ordered lists of shared records, one of file paths and one of encryptions, and finds
// entries by name or position. Adding compares the new record with every filled slot and refuses a
// clash with a warning, while replacing a whole list checks nothing and may bring in duplicates or
// null slots, which the lookups allow for. The defaults and the debug and auto-save flags live in
// the same state object. Messages are joined with " > " and reach the log only while debug mode is
// on.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string line;
  bool first = true;
  for (std::string_view part : parts) {
    if (!first) line += " > ";
    line += part;
    first = false;
  }
  return line;
}

// For a size of 3, the indexes 0 to 2 pass, while -1 and 3 throw std::out_of_range. Callers deal
// with an empty list first, so index 0 on an empty registry gives them an empty result instead of
// an exception.
void CheckIndex(int index, std::size_t size) {
  if (index < 0 || static_cast<std::size_t>(index) >= size) {
    throw std::out_of_range("index " + std::to_string(index) + " is outside the registry of " +
                            std::to_string(size));
  }
}

}  // namespace

// ---- Named file paths. ----

const std::vector<SaveManager::PathRef>& SaveManager::CustomFilePaths() {
  // This is the live list, not a copy: later additions show through the reference and may
  // invalidate iterators into it.
  return State().customFilePaths;
}
// The new list is taken as it is, without the clash and null checks of AddCustomFilePath.
// Positions obtained earlier no longer apply.
void SaveManager::CustomFilePaths(std::vector<PathRef> paths) {
  State().customFilePaths = std::move(paths);
}

std::vector<std::string> SaveManager::CustomFilePathNames() {
  std::vector<std::string> names;
  // A null slot contributes an empty name instead of being skipped, so that each name keeps the
  // position of its record.
  for (const PathRef& p : State().customFilePaths) names.push_back(p ? p->PathName() : "");
  return names;
}

// The first match wins, so a later duplicate in a replaced list cannot be found by name. Test for
// -1 before using the result as a position: GetPathByIndex throws on it unless the registry is
// empty.
int SaveManager::GetCustomFilePathIndex(const std::string& PathName) {
  const auto& paths = State().customFilePaths;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (paths[i] && paths[i]->PathName() == PathName) return static_cast<int>(i);
  }
  InfoDebugMethod({"Preferences", "GetCustomFilePathIndex", "Path not found"});
  return -1;
}

// No value means that the registry is empty; a bad index in a filled registry throws.
std::optional<std::string> SaveManager::GetCustomFilePathName(int PathIndex) {
  const auto& paths = State().customFilePaths;
  if (paths.empty()) return std::nullopt;
  CheckIndex(PathIndex, paths.size());
  // A replaced registry may hold empty slots; they have no name, as in CustomFilePathNames.
  const PathRef& p = paths[static_cast<std::size_t>(PathIndex)];
  return p ? p->PathName() : std::string();
}

// The caller gets no result: a clash ends in a warning and an exception in an error message, both
// visible only in debug mode. Look the name up afterwards to learn whether the record was stored.
void SaveManager::AddCustomFilePath(const PathRef& PathStruct) {
  try {
    // Thrown inside the try block, so a null record ends as a debug message and does not reach the
    // caller.
    if (!PathStruct) throw std::invalid_argument("no path record given");
    bool clash = false;
    for (const PathRef& p : State().customFilePaths) {
      if (!p) continue;
      // A record that matches in both name and coordinates gets just the name warning. The loop
      // goes on after a clash, so each conflicting entry is reported before the record is refused.
      if (p->PathName() == PathStruct->PathName()) {
        WarningDebugMethod({"Preferences", "AddCustomFilePath",
                            "Path with given name already exist\n",
                            "Solution: Change PathName string."});
        clash = true;
      } else if (p->Coordinates() == PathStruct->Coordinates()) {
        WarningDebugMethod({"Preferences", "AddCustomFilePath",
                            "Path with given coordinates already exist\n",
                            "Solution: Change Folder/Filename/Extension string."});
        clash = true;
      }
    }
    if (clash) return;
    // The registry shares ownership of the record with the caller, and the lookups hand out the
    // same object.
    State().customFilePaths.push_back(PathStruct);
    InfoDebugMethod(
        {"Preferences", "AddCustomFilePath", PathStruct->PathName() + " PathStruct Saved"});
  } catch (const std::exception& e) {
    ErrorDebugMethod({"Preferences", "AddCustomFilePath", "Exception Generated\n", e.what()});
  }
}

// The record is built before the other overload is entered, so an exception from its construction
// is not caught there and reaches the caller.
void SaveManager::AddCustomFilePath(const std::string& PathName, const std::string& FolderPath,
                                    const std::string& Filename, const std::string& Extension) {
  AddCustomFilePath(std::make_shared<SctFilePath>(PathName, FolderPath, Filename, Extension));
}

SaveManager::PathRef SaveManager::GetPathByName(const std::string& PathName) {
  try {
    for (const PathRef& p : State().customFilePaths) {
      if (p && p->PathName() == PathName) return p;
    }
  } catch (const std::exception& e) {
    ErrorDebugMethod(
        {"Preferences", "GetPathByName", "Error while trying to get Path\n", e.what()});
  }
  InfoDebugMethod({"Preferences", "GetPathByName", "Could not find Path"});
  return nullptr;
}

// Null can mean an empty registry or a null slot at a valid position. Unlike the lookup by name,
// an index outside a filled registry throws.
SaveManager::PathRef SaveManager::GetPathByIndex(int PathIndex) {
  const auto& paths = State().customFilePaths;
  if (paths.empty()) {
    InfoDebugMethod({"Preferences", "GetPathByIndex", "Could not find Path"});
    return nullptr;
  }
  CheckIndex(PathIndex, paths.size());
  return paths[static_cast<std::size_t>(PathIndex)];
}

// ---- Named encryption records. ----

const std::vector<SaveManager::EncryptionRef>& SaveManager::CustomEncryptions() {
  return State().customEncryptions;
}
// Replaces the list unchecked, as for paths, so equal passwords and null slots can enter this way.
void SaveManager::CustomEncryptions(std::vector<EncryptionRef> encryptions) {
  State().customEncryptions = std::move(encryptions);
}

std::vector<std::string> SaveManager::CustomEncryptionNames() {
  std::vector<std::string> names;
  for (const EncryptionRef& e : State().customEncryptions) {
    names.push_back(e ? e->EncryptionName() : "");
  }
  return names;
}

// Gives the first match or -1, with the same need to test the result before using it as an index.
int SaveManager::GetCustomEncryptionIndex(const std::string& EncryptionName) {
  const auto& list = State().customEncryptions;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] && list[i]->EncryptionName() == EncryptionName) return static_cast<int>(i);
  }
  InfoDebugMethod({"Preferences", "GetCustomEncryptionIndex", "Encryption not found"});
  return -1;
}

// An empty registry gives no value, a null slot an empty name, and a bad index an exception.
std::optional<std::string> SaveManager::GetCustomEncryptionName(int EncryptionIndex) {
  const auto& list = State().customEncryptions;
  if (list.empty()) return std::nullopt;
  CheckIndex(EncryptionIndex, list.size());
  const EncryptionRef& e = list[static_cast<std::size_t>(EncryptionIndex)];
  return e ? e->EncryptionName() : std::string();
}

void SaveManager::AddCustomEncryption(const EncryptionRef& EncryptionStruct) {
  try {
    if (!EncryptionStruct) throw std::invalid_argument("no encryption record given");
    bool clash = false;
    for (const EncryptionRef& e : State().customEncryptions) {
      if (!e) continue;
      // The name is compared first, then the password; the encryption flag plays no part. Adding B
      // with the password of an existing A is refused even if one has encryption on and the other
      // off.
      if (e->EncryptionName() == EncryptionStruct->EncryptionName()) {
        WarningDebugMethod({"Preferences", "AddCustomEncryption",
                            "Encryption with given name already exist\n",
                            "Solution: Change EncryptionName string."});
        clash = true;
      } else if (e->Password() == EncryptionStruct->Password()) {
        WarningDebugMethod({"Preferences", "AddCustomEncryption",
                            "Encryption with given properties already exist\n",
                            "Solution: Change Password string."});
        clash = true;
      }
    }
    // The decision waits until the whole list has been scanned, so that one call reports every
    // conflict.
    if (clash) return;
    State().customEncryptions.push_back(EncryptionStruct);
    InfoDebugMethod({"Preferences", "AddCustomEncryption",
                     EncryptionStruct->EncryptionName() + " EncryptionStruct Saved"});
  } catch (const std::exception& e) {
    ErrorDebugMethod({"Preferences", "AddCustomEncryption", "Exception Generated\n", e.what()});
  }
}

// As with paths, the record is constructed outside the try block of the overload it calls.
void SaveManager::AddCustomEncryption(const std::string& EncryptionName, bool EncryptionState,
                                      const std::string& EncryptionPassword) {
  AddCustomEncryption(
      std::make_shared<SctEncryption>(EncryptionName, EncryptionState, EncryptionPassword));
}

SaveManager::EncryptionRef SaveManager::GetEncryptionByName(const std::string& EncryptionName) {
  try {
    for (const EncryptionRef& e : State().customEncryptions) {
      // Null slots are passed over, and the caller receives shared ownership of the first match.
      if (e && e->EncryptionName() == EncryptionName) return e;
    }
  } catch (const std::exception& e) {
    ErrorDebugMethod(
        {"Preferences", "GetEncryptionByName", "Error while trying to get Encryption\n", e.what()});
  }
  InfoDebugMethod({"Preferences", "GetEncryptionByName", "Could not find Encryption"});
  return nullptr;
}

SaveManager::EncryptionRef SaveManager::GetEncryptionByIndex(int EncryptionIndex) {
  const auto& list = State().customEncryptions;
  if (list.empty()) {
    InfoDebugMethod({"Preferences", "GetEncryptionByIndex", "Could not find Encryption"});
    return nullptr;
  }
  CheckIndex(EncryptionIndex, list.size());
  return list[static_cast<std::size_t>(EncryptionIndex)];
}

// ---- Defaults. ----

const SctFilePath& SaveManager::DefaultPath() {
  return State().defaultPath;
}
std::string SaveManager::DefaultFolderPath() {
  return State().defaultPath.FolderName();
}
std::string SaveManager::DefaultWindowsFolderPath() {
  // This must join the parts as Refresh does, or the reported folder would differ from the one
  // created. With the initial default path, the result is the data folder followed by
  // /Preferences.
  return DataFolderText() + "/" + State().defaultPath.FolderName();
}
std::string SaveManager::DefaultFilename() {
  return State().defaultPath.Filename();
}
std::string SaveManager::DefaultExtension() {
  return State().defaultPath.Extension();
}
const SctEncryption& SaveManager::DefaultEncryption() {
  return State().defaultEncryption;
}
bool SaveManager::DefaultEncryptionState() {
  return State().defaultEncryption.Encryption();
}
std::string SaveManager::DefaultEncryptionPassword() {
  // Read anew on each call, so overloads without a password follow a later change of the default.
  // EncTxt throws if it is empty.
  return State().defaultEncryption.Password();
}

// ---- Value pairs. ----

SaveManager::SctValue SaveManager::GetStructuratedValue(const std::string& Property,
                                                        const SaveValue& Value) {
  return SctValue{Property, Value};
}

std::vector<SaveManager::SctValue> SaveManager::GetValuesArray(
    const std::vector<SctValue>& Values) {
  return Values;
}

std::vector<SaveManager::SctValue> SaveManager::GetValuesArray(
    const std::vector<std::optional<std::string>>& Property,
    const std::vector<std::optional<std::string>>& Value) {
  std::vector<SctValue> pairs;
  // The shorter list sets the number of pairs; surplus entries of the longer one are ignored.
  const std::size_t n = std::min(Property.size(), Value.size());
  for (std::size_t i = 0; i < n; ++i) {
    // A gap on either side drops that pair without shifting the others. Properties a, none, c with
    // values 1, 2, 3 give a = 1 and c = 3.
    if (Property[i] && Value[i]) pairs.push_back(SctValue{*Property[i], *Value[i]});
  }
  return pairs;
}

// ---- Debug output. ----

bool SaveManager::DebugMode() {
  return State().debugMode;
}
void SaveManager::DebugMode(bool value) {
  State().debugMode = value;
}
bool SaveManager::AutoSave() {
  return State().autoSave;
}
void SaveManager::AutoSave(bool value) {
  State().autoSave = value;
}

void SaveManager::InfoDebugMethod(std::initializer_list<std::string_view> parts) {
  // The parts may be views of temporaries such as a joined name, which live only until the call
  // ends. Join copies them into its own string, so no view may be kept for later. With debug mode
  // off, the joining is skipped.
  if (State().debugMode) sw::Log::Info(Join(parts));
}
void SaveManager::WarningDebugMethod(std::initializer_list<std::string_view> parts) {
  if (State().debugMode) sw::Log::Warning(Join(parts));
}
void SaveManager::ErrorDebugMethod(std::initializer_list<std::string_view> parts) {
  // Errors are silent too when debug mode is off, so a caller that must know of a failure needs a
  // return value or an exception as well.
  if (State().debugMode) sw::Log::Error(Join(parts));
}

}  // namespace Core::Management

// Folder refresh, deletion of a store file and the start-up check for a damaged store.
#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>
#include <stdexcept>
#include <system_error>

#include "platform/core/false_restrict.h"
#include "platform/files/files.h"
#include "platform/log/log.h"
#include "save/save_manager.h"
#include "save/save_manager_state.h"
#include "save/store_document.h"

namespace Core::Management {
namespace {

// Decides whether Refresh may replace an existing folder and, if so, where its message falls.
// Never overrides delete_files, so an existing folder is kept even when that flag is true.
enum class Recreate { Never, ReportAfter, ReportBefore };

// The six overloads differ only in the folder, whether existing files go, and where the
// "Folder Recreated" message falls; `full_path_part` adds the folder path to "Folder Created".
bool Refresh(const std::string& folder_name, bool delete_files, Recreate recreate,
             bool full_path_part, std::string* error = nullptr) {
  const std::string folder = DataFolderText() + "/" + folder_name;
  if (sw::files::FolderExists(folder)) {
    // Keeping the folder counts as success, since callers only need it to exist afterwards.
    if (!delete_files || recreate == Recreate::Never) {
      SaveManager::InfoDebugMethod(
          {"Preferences", "RefreshPreferencesFolder", "Folder already exists"});
      return true;
    }
    // Logged ahead of the deletion, this message appears even if creating the folder then fails;
    // with ReportAfter it appears only once the new folder exists.
    if (recreate == Recreate::ReportBefore) {
      SaveManager::InfoDebugMethod({"Preferences", "RefreshPreferencesFolder", "Folder Recreated"});
    }
    sw::files::DeleteFolder(folder);
    // `error` is null for the public overloads, whose failures therefore show only in the log;
    // RefreshFolderForWrite passes a string to receive the reason.
    if (!sw::files::CreateFolder(folder, error)) {
      SaveManager::ErrorDebugMethod(
          {"Preferences", "RefreshPreferencesFolder", "Folder could not be created", folder});
      return false;
    }
    if (recreate == Recreate::ReportAfter) {
      SaveManager::InfoDebugMethod({"Preferences", "RefreshPreferencesFolder", "Folder Recreated"});
    }
    return true;
  }
  if (!sw::files::CreateFolder(folder, error)) {
    SaveManager::ErrorDebugMethod(
        {"Preferences", "RefreshPreferencesFolder", "Folder could not be created", folder});
    return false;
  }
  if (full_path_part) {
    SaveManager::InfoDebugMethod(
        {"Preferences", "RefreshPreferencesFolder", "Folder Created", folder});
  } else {
    SaveManager::InfoDebugMethod({"Preferences", "RefreshPreferencesFolder", "Folder Created"});
  }
  return true;
}

}  // namespace

// Passing false and Never means a write can't empty the folder that holds the store it is about to
// update.
bool detail::RefreshFolderForWrite(const std::string& folder_name, std::string& error) {
  return Refresh(folder_name, false, Recreate::Never, true, &error);
}

void SaveManager::RefreshPreferencesFolder() {
  Refresh(DefaultFolderPath(), false, Recreate::Never, false);
}
void SaveManager::RefreshPreferencesFolder(bool deleteFiles) {
  Refresh(DefaultFolderPath(), deleteFiles, Recreate::ReportAfter, false);
}
void SaveManager::RefreshPreferencesFolder(const std::string& FolderName) {
  Refresh(FolderName, false, Recreate::Never, true);
}
void SaveManager::RefreshPreferencesFolder(const std::string& FolderName, bool deleteFiles) {
  Refresh(FolderName, deleteFiles, Recreate::ReportAfter, false);
}
void SaveManager::RefreshPreferencesFolder(const SctFilePath& Path) {
  Refresh(Path.FolderName(), false, Recreate::Never, false);
}
// With deleteFiles false this behaves like the overload without the flag; ReportBefore matters
// only when an existing folder is replaced.
void SaveManager::RefreshPreferencesFolder(const SctFilePath& Path, bool deleteFiles) {
  Refresh(Path.FolderName(), deleteFiles, Recreate::ReportBefore, false);
}

// A missing file ends the call quietly, without running onCompleted. The callback runs only after
// a successful deletion; a held store or a failed deletion throws instead.
void SaveManager::DeleteSave(const SctFilePath& FilePath,
                             const std::function<void()>& onCompleted) {
  const std::string file = FilePath.ToString();
  if (!sw::files::FileExists(file)) return;
  // Has to come before DeleteFile, because the exception it throws is what keeps a held store on
  // disk.
  detail::CheckNotHeld(file);
  if (!sw::files::DeleteFile(file)) throw std::runtime_error("Could not delete file: " + file);
  if (onCompleted) onCompleted();
}

// Returns true only when a damaged store was moved aside. False covers three cases: no store file,
// a store that loads, and a damaged one that could not be moved.
bool SaveManager::RecoverDamagedStore() {
  const std::string file = DefaultPath().ToString();
  // Runs before the existence check, so leftovers are cleared even when no store file was ever
  // completed.
  if (int removed = sw::files::RemoveLeftoverTemporaryFiles(file); removed > 0) {
    sw::Log::Info("Preferences > RecoverDamagedStore > Removed " + std::to_string(removed) +
                  " temporary file(s) left by interrupted writes");
  }
  if (!sw::files::FileExists(file)) return false;
  pugi::xml_document doc;
  std::string reason;
  // The parsed document is dropped; only the outcome counts here, and `reason` is kept for the log
  // lines below.
  if (LoadStoreDocument(file, doc, reason)) return false;

  namespace fs = std::filesystem;
  const fs::path damaged = file + ".damaged";
  std::error_code ec;
  // The plain ".damaged" name goes to the newest file. If ".damaged" and ".damaged.1" both exist,
  // n = 1 is taken and n = 2 is free, so the old ".damaged" becomes ".damaged.2" and the current
  // store takes its place.
  if (fs::exists(damaged, ec)) {
    // Keep the earlier damaged file too: it may be the one worth looking at.
    for (int n = 1;; ++n) {
      fs::path numbered = damaged;
      SW_FALSE_RESTRICT_BEGIN
      numbered += "." + std::to_string(n);
      SW_FALSE_RESTRICT_END
      if (!fs::exists(numbered, ec)) {
        fs::rename(damaged, numbered, ec);
        break;
      }
    }
  }
  // The error_code overload reports failure without throwing, and it resets `ec`, so the test
  // below concerns this move alone.
  fs::rename(file, damaged, ec);
  if (ec) {
    sw::Log::Error("Preferences > RecoverDamagedStore > Damaged store file " + file +
                   " could not be moved aside: " + ec.message() + " (" + reason + ")");
    return false;
  }
  sw::Log::Error("Preferences > RecoverDamagedStore > Damaged store file moved to " +
                 damaged.string() + "; starting with a fresh store (" + reason + ")");
  return true;
}

namespace {

// Compares normalised path text without touching the disk, so "a/./b" and "a/b" match whether or
// not the file exists.
bool SameFile(const std::string& a, const std::string& b) {
  return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}

}  // namespace

// An empty heldStore means no store is held, and every file passes.
void detail::CheckNotHeld(const std::string& file) {
  const std::string& held = State().heldStore;
  if (!held.empty() && SameFile(file, held))
    throw std::runtime_error(file + " was written with another password and is left as it is");
}

// Returns false only when at least one readable encrypted entry exists and none of them opens. A
// missing file, a listing that throws and a store without encrypted values all give true, with
// `*encrypted` left at 0.
bool SaveManager::PasswordOpens(const SctFilePath& path, const std::string& password,
                                int* encrypted) {
  if (encrypted) *encrypted = 0;
  if (!sw::files::FileExists(path.ToString())) return true;
  std::vector<FileEntry> entries;
  try {
    entries = GetFileEntries(path);
  } catch (const std::exception&) {
    return true;
  }
  // Plain values read the same under any password and entries with errors can't be tested, so
  // neither says anything about the password.
  std::erase_if(entries, [](const FileEntry& e) { return !e.error.empty() || !e.encrypted; });
  if (encrypted) *encrypted = static_cast<int>(entries.size());
  if (entries.empty()) return true;
  // One value that opens is enough: with the right password that is the first one tried.
  return std::any_of(entries.begin(), entries.end(), [&](const FileEntry& e) {
    return ReadFileEntry(e, password).status == ReadResult<std::string>::Status::Found;
  });
}

// Meant to run before anything is written: once heldStore is set, CheckNotHeld throws for that
// path. A false result leaves heldStore as it was.
bool SaveManager::HoldStoreOfOtherPassword() {
  const std::string file = DefaultPath().ToString();
  int encrypted = 0;
  if (PasswordOpens(DefaultPath(), DefaultEncryptionPassword(), &encrypted)) return false;
  detail::State().heldStore = file;
  sw::Log::Error("Preferences > HoldStoreOfOtherPassword > None of the " +
                 std::to_string(encrypted) + " encrypted values of " + file +
                 " opens with this password (SPELLWAVE_SAVE_PASSWORD): the store is left as it "
                 "is and nothing is saved until the game starts with the password it was "
                 "written with");
  return true;
}

// Empty when nothing is held. The reference points at the shared state, so it shows later changes
// too.
const std::string& SaveManager::HeldStore() {
  return detail::State().heldStore;
}

}  // namespace Core::Management

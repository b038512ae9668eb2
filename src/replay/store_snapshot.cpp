#include "replay/store_snapshot.h"

#include <exception>

#include "platform/files/files.h"
#include "save/save_manager.h"

namespace sw::replay {

using Core::Management::SaveManager;

StoreValues ReadStoreValues() {
  StoreValues out;
  const auto& path = SaveManager::DefaultPath();
  if (!files::FileExists(path.ToString())) return out;
  try {
    for (const auto& entry : SaveManager::GetFileEntries(path)) {
      auto read = SaveManager::ReadFileEntry(entry, SaveManager::DefaultEncryptionPassword());
      // A value no read can give plays as missing in the run too.
      if (read.value) out.emplace_back(entry.key, *read.value);
    }
  } catch (const std::exception&) {
    // An unreadable store is read by the game as empty; so is it here.
  }
  return out;
}

bool WriteStoreValues(const StoreValues& values, std::string& error) {
  if (values.empty()) return true;
  std::vector<SaveManager::SctValue> list;
  for (const auto& [key, text] : values) list.push_back({key, text});
  if (!SaveManager::SetValues(list)) {
    error = "the recording's starting progress could not be written";
    return false;
  }
  return true;
}

}  // namespace sw::replay

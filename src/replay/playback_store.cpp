/*
 * Open points the process's data folder at a throwaway one, and the destructor points it back; a
 * non-empty folder_ marks that there is something to undo.
 */
#include "replay/playback_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/files/files.h"

namespace sw::replay {

bool PlaybackStore::Open(const StoreValues& values, std::string& error) {
  std::error_code ec;
  // mkdtemp replaces the six X's in place.
  std::string pattern = std::filesystem::temp_directory_path(ec) / "spellwave-replay-XXXXXX";
  if (ec || !mkdtemp(pattern.data())) {
    error = "cannot make a folder for the replay's store: " + std::string(std::strerror(errno));
    return false;
  }
  folder_ = pattern;
  // Read before the switch below, which replaces it.
  previous_ = files::DataFolder();
  files::SetDataFolder(folder_);
  if (!WriteStoreValues(values, error)) {
    files::SetDataFolder(previous_);
    files::DeleteFolder(folder_);
    folder_.clear();
    return false;
  }
  return true;
}

PlaybackStore::~PlaybackStore() {
  if (folder_.empty()) return;
  files::SetDataFolder(previous_);
  files::DeleteFolder(folder_);
}

}  // namespace sw::replay

#include "replay/playback_store.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/files/files.h"

namespace sw::replay {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "spellwave-replay-";
// Inside each playback folder: "PID START" of the program that made it, START being when that
// process began (so a process id used again by another program is not taken for it).
constexpr const char* kOwnerFile = "owner";

// When process `pid` began (clock ticks since boot), or 0 when there is no such process.
unsigned long long StartTime(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!in || !std::getline(in, stat)) return 0;
  // The name in parentheses may hold spaces; the fields after it are plain. The start time is
  // the 20th of them (the 22nd of the line).
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  return std::strtoull(field.c_str(), nullptr, 10);
}

// Whether `folder` is a playback folder of ours whose program is gone: a real folder (not a
// link) of this user, whose owner file names a process that no longer runs. One without an
// owner file is left alone: nothing tells whose it is.
bool Stale(const fs::path& folder) {
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
    return false;
  std::ifstream in(folder / kOwnerFile);
  long long pid = 0;
  unsigned long long started = 0;
  if (!(in >> pid >> started) || pid <= 0) return false;
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
  const unsigned long long now = StartTime(static_cast<pid_t>(pid));
  return now != 0 && now != started;
}

}  // namespace

int RemoveStalePlaybackFolders(const fs::path& temp) {
  int removed = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(temp, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != kPrefix.size() + 6 || name.compare(0, kPrefix.size(), kPrefix) != 0)
      continue;
    if (Stale(it->path()) && files::DeleteFolder(it->path())) ++removed;
  }
  return removed;
}

bool PlaybackStore::Open(const StoreValues& values, std::string& error) {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  // A replay killed outright never removed its folder; each replay removes those it finds.
  if (!ec) RemoveStalePlaybackFolders(temp);
  std::string pattern = temp / (std::string(kPrefix) + "XXXXXX");
  if (ec || !mkdtemp(pattern.data())) {
    error = "cannot make a folder for the replay's store: " + std::string(std::strerror(errno));
    return false;
  }
  folder_ = pattern;
  const std::string owner =
      std::to_string(getpid()) + " " + std::to_string(StartTime(getpid())) + "\n";
  std::string why;
  if (!files::WriteFileAtomic(folder_ / kOwnerFile, owner, &why)) {
    files::DeleteFolder(folder_);
    folder_.clear();
    error = "cannot make a folder for the replay's store: " + why;
    return false;
  }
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

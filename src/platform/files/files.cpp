#include "platform/files/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace sw::files {
namespace {

fs::path& OverrideFolder() {
  static fs::path folder;
  return folder;
}

struct SystemFolders {
  fs::path data, program;
};

SystemFolders& System() {
  static SystemFolders folders;
  return folders;
}

fs::path DefaultFolder() {
  if (!System().data.empty()) return System().data;
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : ".") / ".local/share/spellwave";
}

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

}  // namespace

fs::path DataFolder() {
  fs::path folder = OverrideFolder().empty() ? DefaultFolder() : OverrideFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder;
}

void SetDataFolder(const fs::path& folder) {
  OverrideFolder() = folder;
}

void SetSystemFolders(const fs::path& data, const fs::path& program) {
  System() = {data, program};
}

fs::path GameDataPath(const fs::path& relative) {
  std::vector<fs::path> roots;
  if (const char* env = std::getenv("SPELLWAVE_DATA"); env && *env) roots.emplace_back(env);
  roots.emplace_back("data");
  if (const fs::path& b = System().program; !b.empty()) {
    // The build copies data/ beside the programs' folder (build/data for build/src/spellwave).
    roots.push_back(b / "data");
    roots.push_back(b.parent_path().parent_path() / "data");
  }
#ifdef SPELLWAVE_SOURCE_DATA_DIR
  roots.emplace_back(SPELLWAVE_SOURCE_DATA_DIR);
#endif
  std::error_code ec;
  for (const fs::path& r : roots)
    if (fs::exists(r / relative, ec)) return r / relative;
  return roots.front() / relative;
}

bool FolderExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool CreateFolder(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return FolderExists(path);
}

bool DeleteFolder(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  return !fs::exists(path, ec);
}

bool FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool DeleteFile(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  return !fs::exists(path, ec);
}

bool ReadFile(const fs::path& path, std::string& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "cannot open " + path.string());
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    SetError(error, "cannot read " + path.string());
    return false;
  }
  out = std::move(ss).str();
  return true;
}

bool WriteFileAtomic(const fs::path& path, std::string_view data, std::string* error) {
  static std::atomic<unsigned> counter{0};
  fs::path tmp = path;
  tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, "cannot create " + tmp.string() + ": " + std::strerror(errno));
    return false;
  }
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, "cannot write " + tmp.string() + ": " + std::strerror(errno));
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  bool synced = ::fsync(fd) == 0;
  bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    SetError(error, "cannot flush " + tmp.string() + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    SetError(error, "cannot replace " + path.string() + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace sw::files

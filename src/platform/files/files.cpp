/*
 * Resolves the program's folders and does whole-file reads, atomic writes and cleanup through
 * std::filesystem and POSIX calls. Two function-local statics hold the shared state, the override
 * folder and the system's folders; the lookups read them afresh on each call, so a setter has to
 * run before the lookups it should affect. WriteFileAtomic and RemoveLeftoverTemporaryFiles rely
 * on the same naming scheme for temporary files, so the two must change together.
 */
#include "platform/files/files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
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

// With HOME unset the path starts at the working folder: ./.local/share/spellwave.
fs::path DefaultFolder() {
  if (!System().data.empty()) return System().data;
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : ".") / ".local/share/spellwave";
}

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

// A writer's temporary file is the target's name + ".tmp" + the writer's process id + "_" + a
// counter of its writes.
constexpr std::string_view kTemporaryMark = ".tmp";

}  // namespace

fs::path DataFolder() {
  fs::path folder = OverrideFolder().empty() ? DefaultFolder() : OverrideFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder;
}

void SetDataFolder(const fs::path& folder) {
  // Made absolute once, so every path built on it reads the same wherever it is shown.
  std::error_code ec;
  // Empty has to stay empty, because DataFolder reads an empty override as none. With /games as
  // the working folder, "save" becomes /games/save; if that fails, the folder is kept as given.
  fs::path absolute = folder.empty() ? folder : fs::absolute(folder, ec);
  OverrideFolder() = ec ? folder : absolute;
}

void SetSystemFolders(const fs::path& data, const fs::path& program) {
  System() = {data, program};
}

fs::path GameDataPath(const fs::path& relative) {
  std::vector<fs::path> roots;
  if (const char* env = std::getenv("SPELLWAVE_DATA"); env && *env) roots.emplace_back(env);
  if (const fs::path& b = System().program; !b.empty()) {
    // Installed, the data lies beside the prefix (bin/../share/spellwave); in a build folder,
    // the build copies it beside the programs' folder (build/data for build/src/spellwave).
    const fs::path folder = b.has_filename() ? b : b.parent_path();
    // The trailing slash is dropped above because parent_path of /opt/game/bin/ is /opt/game/bin,
    // not /opt/game, which the next candidate needs. lexically_normal folds the ".." as text,
    // without asking the disk.
    roots.push_back((folder / SPELLWAVE_DATA_FROM_PROGRAM).lexically_normal());
    roots.push_back(folder.parent_path() / "data");
    roots.push_back(folder / "data");
  }
  // Added unconditionally, so roots has an entry and front() below is valid.
  roots.emplace_back("data");
  std::error_code ec;
  for (const fs::path& r : roots)
    if (fs::exists(r / relative, ec)) return r / relative;
  return roots.front() / relative;
}

bool FolderExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool CreateFolder(const fs::path& path, std::string* error) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // Judged by the result, so a folder that already existed, or that another process made
  // meanwhile, counts as success.
  if (FolderExists(path)) return true;
  // A second error code, so the probe does not overwrite the reason in ec.
  std::error_code probe;
  if (fs::exists(path, probe))
    SetError(error, "cannot create the folder " + path.string() + ": a file of that name is there");
  else
    SetError(error, "cannot create the folder " + path.string() + ": " +
                        (ec ? ec.message() : std::string("unknown reason")));
  return false;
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
  // An empty file sets the fail bit on ss, not on in, so it still reads as an empty string with
  // true.
  ss << in.rdbuf();
  if (in.bad()) {
    SetError(error, "cannot read " + path.string());
    return false;
  }
  // Assigned only here: a failed read leaves the caller's string as it was.
  out = std::move(ss).str();
  return true;
}

bool WriteFileAtomic(const fs::path& path, std::string_view data, std::string* error) {
  static std::atomic<unsigned> counter{0};
  fs::path tmp = path;
  // The third write of save.dat by process 4321 goes to save.dat.tmp4321_2. It lies in the
  // target's folder because rename cannot cross file systems, and the atomic counter keeps threads
  // of one process apart.
  tmp += std::string(kTemporaryMark) + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  // The temporary file is a detail: every reason names the file the caller asked for.
  auto fail = [&](const char* what, int err) {
    SetError(error, std::string(what) + " " + path.string() + ": " + std::strerror(err));
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot write", errno);
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    // write may take fewer bytes than offered: if 4 of 10 go out, the loop comes round with the
    // remaining 6.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, since close and unlink may change errno.
      int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail("cannot write", err);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  bool synced = ::fsync(fd) == 0;
  int err = errno;
  bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    // When fsync failed its own error is kept; after a successful fsync, err holds nothing useful
    // and close's error replaces it.
    if (synced) err = errno;
    ::unlink(tmp.c_str());
    return fail("cannot write", err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    return fail("cannot replace", err);
  }
  return true;
}

int RemoveLeftoverTemporaryFiles(const fs::path& path) {
  const std::string prefix = path.filename().string() + std::string(kTemporaryMark);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  std::vector<fs::path> leftovers;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const size_t cut = rest.find('_');
    if (cut == 0 || cut == std::string_view::npos || cut + 1 == rest.size()) continue;
    // For save.dat.tmp4321_2 the rest is "4321_2", cut at 4. Names such as "4321_2_1" or "4321_2x"
    // do not fit the pattern and are left alone.
    if (rest.find_first_not_of("0123456789_") != std::string_view::npos ||
        rest.find('_', cut + 1) != std::string_view::npos)
      continue;
    long pid = 0;
    auto [p, err] = std::from_chars(rest.data(), rest.data() + cut, pid);
    // Zero must not reach kill, where it means the caller's whole process group; a number too
    // large for a long is skipped too.
    if (err != std::errc() || pid <= 0) continue;
    // A writer that still runs (or a process that took its number since) keeps its file.
    if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    // Reached only when kill reported ESRCH; EPERM would mean that the process exists under
    // another user. Deletion waits until the folder has been walked.
    leftovers.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& f : leftovers) removed += fs::remove(f, ec) ? 1 : 0;
  return removed;
}

}  // namespace sw::files

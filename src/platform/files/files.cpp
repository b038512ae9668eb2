#include "platform/files/files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sw::files {
namespace {

// In the browser the data folder is a copy in memory of one kept in IndexedDB: a change is
// durable once the page has copied it there (it copies in the background, one copy at a time,
// and says once on screen when the browser refuses). Elsewhere the disk already has it.
void KeepChange() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module['spellwaveFlush']) Module['spellwaveFlush']();
  });
#endif
}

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

// A write to a temporary file in progress, by path, for the signal handlers to remove. The
// slots are fixed so a handler reads them without allocating or locking.
struct TemporarySlot {
  std::atomic<bool> taken{false};
  std::atomic<bool> ready{false};
  char path[PATH_MAX] = {};
};
TemporarySlot g_temporaries[8];

class PendingTemporary {
 public:
  explicit PendingTemporary(const fs::path& tmp) {
    const std::string& text = tmp.native();
    if (text.size() >= PATH_MAX) return;
    for (TemporarySlot& s : g_temporaries) {
      bool free = false;
      if (!s.taken.compare_exchange_strong(free, true)) continue;
      std::memcpy(s.path, text.c_str(), text.size() + 1);
      s.ready.store(true);
      slot_ = &s;
      return;
    }
  }
  ~PendingTemporary() {
    if (!slot_) return;
    slot_->ready.store(false);
    slot_->taken.store(false);
  }
  PendingTemporary(const PendingTemporary&) = delete;
  PendingTemporary& operator=(const PendingTemporary&) = delete;

 private:
  TemporarySlot* slot_ = nullptr;
};

// Where a write to a path lands: a descriptor this process holds (the path or one of its links
// names /dev/stdout, /dev/fd/N or /proc/self/fd/N), else the file at the end of its links.
struct Destination {
  int fd = -1;
  fs::path file;
};

int DescriptorNamed(const std::string& name) {
  if (name == "/dev/stdin") return STDIN_FILENO;
  if (name == "/dev/stdout") return STDOUT_FILENO;
  if (name == "/dev/stderr") return STDERR_FILENO;
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"), own}) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    int fd = -1;
    const char* end = name.data() + name.size();
    auto [p, ec] = std::from_chars(name.data() + prefix.size(), end, fd);
    if (ec == std::errc() && p == end && fd >= 0) return fd;
  }
  return -1;
}

Destination Resolve(const fs::path& path) {
  fs::path at = path;
  constexpr int kMostLinks = 40;  // as the system itself follows
  for (int hop = 0; hop < kMostLinks; ++hop) {
    if (int fd = DescriptorNamed(at.lexically_normal().string()); fd >= 0) return {fd, {}};
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) break;
    fs::path target = fs::read_symlink(at, ec);
    if (ec) break;
    at = target.is_absolute() ? target : (at.parent_path() / target);
  }
  return {-1, at};
}

// Writes all of data; 0, or the reason it stopped.
int WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

// Puts the folder holding `file` on disk; 0, or the reason it could not be.
int SyncFolder(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // A file system that cannot sync a folder keeps nothing to sync.
  if (err == EINVAL || err == ENOTSUP) err = 0;
  if (err == 0) KeepChange();
  return err;
}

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
  // A folder given by the variable is the game's data whole: nothing of it is taken from the
  // copy installed with the game, or a player would not know what ran.
  if (const char* env = std::getenv("SPELLWAVE_DATA"); env && *env) return fs::path(env) / relative;
  std::vector<fs::path> roots;
  if (const fs::path& b = System().program; !b.empty()) {
    // Installed, the data lies beside the prefix (bin/../share/spellwave); in a build folder,
    // the build copies it beside the programs' folder (build/data for build/src/spellwave).
    const fs::path folder = b.has_filename() ? b : b.parent_path();
    roots.push_back((folder / SPELLWAVE_DATA_FROM_PROGRAM).lexically_normal());
    roots.push_back(folder.parent_path() / "data");
    roots.push_back(folder / "data");
  }
  roots.emplace_back("data");
  std::error_code ec;
  for (const fs::path& r : roots)
    if (fs::exists(r / relative, ec)) return r / relative;
  return roots.front() / relative;
}

std::string CheckGameDataFolder() {
  const char* env = std::getenv("SPELLWAVE_DATA");
  if (!env || !*env) return {};
  const fs::path folder = env;
  if (!FolderExists(folder))
    return "SPELLWAVE_DATA names " + folder.string() + ", which is no folder";
  std::string missing;
  for (const char* file : {"tuning.json", "items.json", "input/inputs.json", "strings/en.json"})
    if (!FileExists(folder / file)) missing += (missing.empty() ? "" : ", ") + std::string(file);
  if (missing.empty()) return {};
  return "the data folder " + folder.string() + " (SPELLWAVE_DATA) has no " + missing;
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
  KeepChange();
  return !fs::exists(path, ec);
}

bool FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool DeleteFile(const fs::path& path) {
  std::error_code ec;
  if (fs::remove(path, ec)) KeepChange();
  return !fs::exists(path, ec);
}

bool ReadFile(const fs::path& path, std::string& out, std::string* error) {
  // A folder opens for reading here and reads as nothing at all.
  if (FolderExists(path)) {
    SetError(error, path.string() + " is a folder, not a file");
    return false;
  }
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
  // Every reason names the file the caller asked for: links and temporary files are details.
  auto fail = [&](const char* what, int err) {
    SetError(error, std::string(what) + " " + path.string() + ": " + std::strerror(err));
    return false;
  };
  const Destination to = Resolve(path);
  if (to.fd >= 0) {
    // Our own standard output or error: what the program printed there before goes first.
    if (to.fd == STDOUT_FILENO || to.fd == STDERR_FILENO) {
      std::cout.flush();
      std::cerr.flush();
      std::fflush(nullptr);
    }
    const int err = WriteAll(to.fd, data);
    return err == 0 || fail("cannot write", err);
  }
  struct stat st {};
  if (::stat(to.file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return fail("cannot write", EISDIR);
    // A device, a pipe or a socket stays what it is and takes the bytes as they are.
    const int fd = ::open(to.file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail("cannot write", errno);
    int err = WriteAll(fd, data);
    if (::close(fd) != 0 && err == 0) err = errno;
    return err == 0 || fail("cannot write", err);
  }

  static std::atomic<unsigned> counter{0};
  fs::path tmp = to.file;
  tmp += std::string(kTemporaryMark) + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  // Known to the signal handlers while it exists, so a program killed mid-write leaves none.
  const PendingTemporary pending(tmp);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot write", errno);
  int err = WriteAll(fd, data);
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    return fail("cannot write", err);
  }
  if (::rename(tmp.c_str(), to.file.c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    return fail("cannot replace", err);
  }
  // The new name lives in the folder: until the folder is on disk, a power cut can bring the
  // old file back.
  if (const int dir_err = SyncFolder(to.file); dir_err != 0) return fail("cannot write", dir_err);
  return true;
}

void RemoveTemporaryFilesInProgress() {
  for (TemporarySlot& slot : g_temporaries)
    if (slot.ready.load()) ::unlink(slot.path);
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

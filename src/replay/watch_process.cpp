/*
 * Runs a replay in a second process of this same program and keeps track of its end. Start spawns
 * it, Running polls it without waiting, and Stop ends it and waits. pid_ is positive only while
 * there is a child not yet collected, which limits the object to one at a time.
 */
#include "replay/watch_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

extern char** environ;

namespace sw::replay {
namespace {

// Marks every file this program holds open (the log, the window system's sockets, fonts) to
// close in the program it starts, so that one holds only what it opens itself.
void CloseFilesOnExec() {
  std::error_code ec;
  std::vector<int> fds;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    char* end = nullptr;
    const long fd = std::strtol(name.c_str(), &end, 10);
    if (end != name.c_str() && *end == '\0' && fd > 2) fds.push_back(static_cast<int>(fd));
  }
  // The numbers were gathered first because listing the folder opens a file of its own; that one
  // is closed by now, so fcntl fails on it and it is passed over.
  for (int fd : fds)
    if (const int flags = fcntl(fd, F_GETFD); flags >= 0) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

// A signal's number is added to 128, as shells do: SIGTERM, 15, gives 143.
int ExitStatus(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

}  // namespace

WatchProcess::~WatchProcess() {
  Stop();
}

bool WatchProcess::Start(const std::vector<std::string>& args, std::string& error) {
  if (pid_ > 0) {
    error = "a replay is already running";
    return false;
  }
  std::vector<std::string> all = {"spellwave"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of all, which must not change or go away before the
  // spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::cout.flush();
  std::fflush(nullptr);
  CloseFilesOnExec();
  pid_t pid = -1;
  // posix_spawn returns the error number itself rather than setting errno.
  const int failed = posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    error = std::strerror(failed);
    return false;
  }
  pid_ = pid;
  status_ = -1;
  return true;
}

bool WatchProcess::Running() {
  if (pid_ <= 0) return false;
  int st = 0;
  const pid_t got = waitpid(pid_, &st, WNOHANG);
  if (got == 0) return true;
  status_ = got == pid_ ? ExitStatus(st) : -1;
  // Once collected, the child's number may go to another process, so it is forgotten here and Stop
  // cannot signal a stranger.
  pid_ = -1;
  return false;
}

void WatchProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int st = 0;
  pid_t got = -1;
  // A signal arriving here can interrupt the wait, which is then taken up again so the child does
  // not stay uncollected.
  do {
    got = waitpid(pid_, &st, 0);
  } while (got < 0 && errno == EINTR);
  status_ = got == pid_ ? ExitStatus(st) : -1;
  pid_ = -1;
}

}  // namespace sw::replay

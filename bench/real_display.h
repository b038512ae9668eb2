#pragma once
// A real display for the benchmarks that measure a window: the one set in DISPLAY, else an Xvfb
// started here for the run (and stopped with it). Without either the benchmark says it is
// skipped; the dummy video driver the test runner sets is put aside, as it shows nothing.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

extern char** environ;

namespace sw::bench {

class RealDisplay {
 public:
  /// True when a display is ready for SDL; otherwise `why` says what is missing.
  bool Open(int width, int height) {
    if (const char* d = std::getenv("SDL_VIDEODRIVER"); d && std::string(d) == "dummy")
      unsetenv("SDL_VIDEODRIVER");
    if (const char* d = std::getenv("DISPLAY"); d && *d) return true;
    for (int n = 90; n < 110; ++n) {
      struct stat st {};
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (stat(socket.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
      // GCC 12 at -O3 reports a false overlap inside libstdc++ here (GCC bug 105651). This header
      // also serves programs built without the game's sources, hence the pragma written out.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
      const std::string display = ":" + std::to_string(n);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
      const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
      const char* argv[] = {"Xvfb",         display.c_str(), "-screen", "0",
                            screen.c_str(), "-nolisten",     "tcp",     nullptr};
      // The server's own notices (keyboard maps, fonts) are no part of the figures.
      posix_spawn_file_actions_t quiet;
      posix_spawn_file_actions_init(&quiet);
      posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
      const int spawned =
          posix_spawnp(&pid_, "Xvfb", &quiet, nullptr, const_cast<char**>(argv), environ);
      posix_spawn_file_actions_destroy(&quiet);
      if (spawned != 0) {
        why = "no display is set and Xvfb is not installed";
        pid_ = 0;
        return false;
      }
      // Ready once its socket exists; a server that gives up (a display taken meanwhile) exits.
      for (int i = 0; i < 200; ++i) {
        if (stat(socket.c_str(), &st) == 0) {
          setenv("DISPLAY", display.c_str(), 1);
          return true;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = 0;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
      Close();
    }
    if (why.empty()) why = "Xvfb did not start";
    return false;
  }
  void Close() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
  }
  ~RealDisplay() { Close(); }
  std::string why;

 private:
  pid_t pid_ = 0;
};

/// Holds this thread (and the threads it starts later) to one core of those it may use.
inline bool HoldToOneCore() {
  cpu_set_t allowed, one;
  CPU_ZERO(&one);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &one);
      return sched_setaffinity(0, sizeof one, &one) == 0;
    }
  return false;
}

}  // namespace sw::bench

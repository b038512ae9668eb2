#pragma once
// WatchProcess: the game-over screen's "Watch this run" plays the run's recording in a program
// of its own (this one started again with --replay), so the session it came from waits at its
// game-over screen as it was, name and board included, and goes on there once the replay ends.
#include <sys/types.h>

#include <string>
#include <vector>

namespace sw::replay {

class WatchProcess {
 public:
  WatchProcess() = default;
  /// A replay still running is stopped (and waited for): it never outlives the session.
  ~WatchProcess();
  WatchProcess(const WatchProcess&) = delete;
  WatchProcess& operator=(const WatchProcess&) = delete;

  /// Starts this program with `args` (after the program name); false with the reason. It
  /// holds none of this program's files (the log, the window system's sockets).
  bool Start(const std::vector<std::string>& args, std::string& error);
  /// Whether it still runs (reaps it once it has ended).
  bool Running();
  /// Asks it to stop (SIGTERM) and waits for it.
  void Stop();
  /// Its exit status once ended: 128 + the signal when a signal ended it, -1 before.
  int status() const { return status_; }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

}  // namespace sw::replay

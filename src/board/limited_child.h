#pragma once
// A program run under limits, for replaying recordings that strangers sent: its own process
// group, an empty working folder, only the environment it is given, no network where the system
// lets a process leave it (a network namespace of its own), bounded address space, CPU time and
// file size, and a wall-clock deadline after which its whole group is killed. Its standard
// output is kept (up to a bound); its standard error goes nowhere.
#include <string>
#include <vector>

namespace sw::board {

struct ChildLimits {
  /// Wall-clock seconds before the child's process group is killed.
  double wall_seconds = 60;
  /// Address space in bytes (0: none).
  long long memory_bytes = 0;
  /// Largest file it may write, in bytes.
  long long file_bytes = 64ll << 20;
  /// Standard output kept; past it the child is stopped.
  std::size_t output_bytes = 64 << 10;
};

struct ChildResult {
  /// Whether the program could be started at all.
  bool started = false;
  bool timed_out = false;
  bool output_overflowed = false;
  /// Its exit status, or -1 when a signal ended it (`signal` then says which).
  int exit_status = -1;
  int signal = 0;
  std::string output;
  /// Why it did not start.
  std::string error;
};

/// Runs `program` with `args` in `folder`, with exactly the environment `env` ("NAME=value").
ChildResult RunLimited(const std::string& program, const std::vector<std::string>& args,
                       const std::string& folder, const std::vector<std::string>& env,
                       const ChildLimits& limits);

/// Whether a child here can be given a network of its own (none reachable); when not, the
/// caller's environment is all that keeps it off the network.
bool CanCutNetwork();

}  // namespace sw::board

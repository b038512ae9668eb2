#pragma once
// RunVerifier: replays a submitted run with a game program and decides whether it counts. The
// game (`PROGRAM --replay FILE --headless --verify`) prints one JSON line on what the replay
// reached; the run counts when that is the end it claims: verified, the day's run of its day,
// the wave it claims, with the data files it names. Each replay runs as a limited child
// (limited_child.h) in an empty folder of its own, removed afterwards. Several builds can be
// held, one per game version and data files accepted; a recording goes to the one that made it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_store.h"
#include "board/run_head.h"

namespace sw::board {

/// A game program, and what its `--verify` said it verifies.
struct VerifierBuild {
  std::string program;
  uint32_t format = 0;
  std::string game_version;
  std::string data_hash;
};

struct VerifyLimits {
  /// Wall-clock seconds a replay may take: `base_seconds` plus `per_game_second` for each
  /// second of game time the run claims, never past `cap_seconds`.
  double base_seconds = 30;
  double per_game_second = 0.05;
  double cap_seconds = 600;
  /// Address space of a replay, bytes (0: none).
  long long memory_bytes = 4ll << 30;
  double WallSeconds(double game_seconds) const;
};

/// Asks `program --verify` what it verifies; throws std::runtime_error with a one-line reason.
VerifierBuild ProbeVerifier(const std::string& program);

/// The verdict on what a verifier printed (`output`) and its exit status, for `run`.
RunVerdict JudgeVerifyOutput(std::string_view output, int exit_status, const RunSubmission& run);

class RunVerifier {
 public:
  RunVerifier(std::vector<VerifierBuild> builds, VerifyLimits limits);

  /// The build that plays a recording with this head; none when no build does.
  const VerifierBuild* BuildFor(const RunHead& head) const;
  const std::vector<VerifierBuild>& builds() const { return builds_; }
  const VerifyLimits& limits() const { return limits_; }

  /// Replays the run and decides; throws std::runtime_error when the service itself fails
  /// (no folder, a program that cannot start), which is no verdict on the run.
  RunVerdict Verify(const RunSubmission& run) const;

 private:
  std::vector<VerifierBuild> builds_;
  VerifyLimits limits_;
};

}  // namespace sw::board

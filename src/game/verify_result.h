#pragma once
// The one line `--verify` prints: what a headless replay of a recording reached, for a board
// service that counts a run only once it has seen it played out to the end it claims. Alone,
// `--verify` prints what this build can verify (its recording format, version and data hash),
// so a service can hold several builds and send each recording to the one that plays it.
#include <cstdint>
#include <string>
#include <string_view>

#include "replay/recording.h"

namespace sw::game {

struct VerifyResult {
  /// The replay reached the end and report recorded.
  bool verified = false;
  /// Why not, in one line (empty when verified).
  std::string reason;
  /// The recording, when it could be read.
  const replay::Recording* recording = nullptr;
  /// How the replay ended ("death", "waves", ...) and the last wave fought.
  std::string end;
  int final_wave = 0;
  /// The day's run: the waves and shops drew from the day's own sequences.
  bool daily = false;
  /// The game time the recorded frames stand for, in seconds.
  double seconds = 0;
};

/// `{"verified":...}` as one line of compact JSON.
std::string VerifyLine(const VerifyResult& result);
/// `{"format":3,"game_version":"...","data_hash":"..."}`.
std::string VerifyBuildLine(std::string_view data_hash);
/// The seconds a recording's frames stand for.
double RecordedSeconds(const replay::Recording& recording);
/// Whether the random source is in the day's run of `day` now.
bool InDailyRun(int64_t day);

}  // namespace sw::game

#pragma once
// LeaderboardSettings: where the web leaderboard service is and how to reach it. Never in the
// code: read from the environment, or from leaderboard.json in the data folder, whose keys are
// "url", "api_key", "board_id" and "ca_file" (a variable that is set wins over the file). With
// no address the game makes no request at all.
#include <string>

namespace sw {

inline constexpr const char* kLeaderboardUrlVariable = "SPELLWAVE_LEADERBOARD_URL";
inline constexpr const char* kLeaderboardKeyVariable = "SPELLWAVE_LEADERBOARD_KEY";
inline constexpr const char* kLeaderboardBoardVariable = "SPELLWAVE_LEADERBOARD_BOARD";
inline constexpr const char* kLeaderboardCaVariable = "SPELLWAVE_LEADERBOARD_CA";
/// The settings file's name in the data folder.
inline constexpr const char* kLeaderboardSettingsFile = "leaderboard.json";

struct LeaderboardSettings {
  /// The service's base address (https, or http to this machine), without a trailing "/";
  /// empty when none is set or the one set may not be used.
  std::string url;
  /// The game's key on the service; sent with every request, never written to the log.
  std::string api_key;
  /// The board's number on the service.
  int board_id = 0;
  /// A PEM bundle of CAs trusted besides the system's, for a self-hosted service.
  std::string ca_file;
  /// Real seconds an exchange may take before it counts as failed.
  float timeout_seconds = 30;

  bool IsSetUp() const { return !url.empty(); }

  /// Reads the environment and the data folder's file; problems go to the log (never the key).
  static LeaderboardSettings Read();
  /// The settings of this run, read on first use.
  static const LeaderboardSettings& Current();
  /// Replaces the settings of this run (test fixtures, tools).
  static void SetCurrent(LeaderboardSettings settings);

  /// `text` with the key, as typed and as a form writes it, replaced by "***" wherever it
  /// stands as a value of its own (not inside a longer word).
  std::string Redact(std::string text) const;
};

}  // namespace sw

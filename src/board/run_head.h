#pragma once
// The first fields of a game's run recording (format, game version, data hash, seed, day),
// read without the game: enough for the service to refuse a recording of another build or
// another day before anything replays it. The layout is the game's recording file's: the magic
// "SWREPLAY", a 32-bit little-endian format, then length-prefixed texts and variable-length
// integers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sw::board {

struct RunHead {
  uint32_t format = 0;
  std::string game_version;
  std::string data_hash;
  uint64_t seed = 0;
  /// Days since 1970-01-01 (UTC) when the run began.
  int64_t utc_day = 0;
};

/// The head of a recording; none, with a one-line reason, when the bytes do not begin like one.
std::optional<RunHead> ReadRunHead(std::string_view bytes, std::string* why);

/// "YYYY-MM-DD" of a day since 1970-01-01.
std::string DayText(int64_t day);
/// The day of "YYYY-MM-DD"; none for any other text or a date that does not exist.
std::optional<int64_t> ParseDay(std::string_view text);
/// Today by the UTC clock, and the seconds gone of it.
int64_t TodayUtc(double* seconds_into_day = nullptr);

}  // namespace sw::board

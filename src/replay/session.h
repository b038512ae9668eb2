#pragma once
// What the game's screens ask of recordings while a run is played: whether it is a replay
// being watched, the day the daily run is seeded from, and a request to watch the run just
// played (the game-over screen's button), which the program carries out.
#include <cstdint>
#include <string>

namespace sw::replay {

/// True while a recording plays: nothing then writes the player's progress.
bool Replaying();
void SetReplaying(bool replaying);

/// Days since 1970-01-01 by the UTC clock now.
int64_t TodayUtc();
/// The day this session counts as today: the clock's when it began, or a recording's.
int64_t SessionDay();
void SetSessionDay(int64_t day);
/// The seed of the daily run of `day`: the same for every player that day.
uint64_t DailySeed(int64_t day);
/// "YYYY-MM-DD" of a day.
std::string DayText(int64_t day);

/// The game-over screen asks to watch the run just played.
void RequestWatch();
bool WatchRequested();
void ClearWatchRequest();

}  // namespace sw::replay

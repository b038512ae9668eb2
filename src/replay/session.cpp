/*
 * Keeps three process-wide values that the program and the screens share through plain getters and
 * setters, and turns day numbers into a seed or a text. The values have no locking.
 */
#include "replay/session.h"

#include <chrono>
#include <cstdio>

namespace sw::replay {
namespace {

bool replaying = false;
bool watch_requested = false;
// Set once at startup, so a session that runs past midnight UTC keeps its day until SetSessionDay
// changes it.
int64_t session_day = TodayUtc();

}  // namespace

bool Replaying() {
  return replaying;
}
void SetReplaying(bool value) {
  replaying = value;
}

int64_t TodayUtc() {
  using namespace std::chrono;
  return floor<days>(system_clock::now()).time_since_epoch().count();
}

int64_t SessionDay() {
  return session_day;
}
void SetSessionDay(int64_t day) {
  session_day = day;
}

uint64_t DailySeed(int64_t day) {
  // The date as digits (20261223): a seed a player can read off and type into --seed.
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{day}}};
  // Year, month and day get their own decimal places: day 0 gives 1970 * 10000 + 1 * 100 + 1 =
  // 19700101.
  return static_cast<uint64_t>(static_cast<int>(ymd.year())) * 10000 +
         static_cast<unsigned>(ymd.month()) * 100 + static_cast<unsigned>(ymd.day());
}

std::string DayText(int64_t day) {
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{day}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

// The request stays set until ClearWatchRequest; asking twice counts as one.
void RequestWatch() {
  watch_requested = true;
}
bool WatchRequested() {
  return watch_requested;
}
void ClearWatchRequest() {
  watch_requested = false;
}

}  // namespace sw::replay

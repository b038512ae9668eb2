/*
 * Turns a replay's result into one line of JSON and measures or tests a run: the time its recorded
 * frames add up to, and whether the random source is on a given day's sequence. VerifyLine adds
 * the recording's own fields just when there is a recording, so a failure without one is reduced
 * to the verdict and its reason.
 */
#include "game/verify_result.h"

#include <nlohmann/json.hpp>

#include "platform/core/random.h"
#include "replay/session.h"

namespace sw::game {

std::string VerifyLine(const VerifyResult& r) {
  nlohmann::json j;
  j["verified"] = r.verified;
  if (!r.verified) j["reason"] = r.reason;
  if (const replay::Recording* rec = r.recording) {
    j["format"] = rec->format;
    j["game_version"] = rec->game_version;
    j["data_hash"] = rec->data_hash;
    j["seed"] = rec->seed;
    j["day"] = replay::DayText(rec->utc_day);
    j["day_seed"] = replay::DailySeed(rec->utc_day);
    j["daily"] = r.daily;
    j["end"] = r.end;
    j["final_wave"] = r.final_wave;
    // Kept to milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
    j["seconds"] = std::round(r.seconds * 1000) / 1000;
  }
  // A reason may hold any byte of a file's name: replaced, never a line the reader cannot parse.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string VerifyBuildLine(std::string_view data_hash) {
  return nlohmann::json{{"format", replay::kFormatVersion},
                        {"game_version", SPELLWAVE_VERSION},
                        {"data_hash", data_hash}}
      .dump();
}

double RecordedSeconds(const replay::Recording& recording) {
  replay::FrameReader reader(recording);
  replay::RecordedFrame frame;
  // Frame lengths vary, so they are summed one by one; no frames give 0.
  double seconds = 0;
  while (reader.Next(frame)) seconds += frame.dt;
  return seconds;
}

bool InDailyRun(int64_t day) {
  const Random::Saved saved = Random::Save();
  // A matching seed counts only while the side sequences are switched on.
  return saved.sides_on && saved.side_seed == replay::DailySeed(day);
}

}  // namespace sw::game

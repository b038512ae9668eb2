/*
 * Turns a run into JSON and back, and keeps the latest runs as one JSON array under a single store
 * key. Adding a run loads the whole list, puts the new run in front, cuts the list to its limit
 * and writes it all again. Reading is tolerant: a field that is absent keeps its default, and an
 * entry that cannot be read is dropped without losing the others.
 */
#include "progression/run_history.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/math.h"
#include "platform/log/log.h"
#include "save/save_manager.h"

namespace sw {
namespace {

using Core::Management::SaveManager;
using nlohmann::json;

// Figures are kept to two decimals: the history is one value the store encrypts whole.
double Trim(double v) {
  // For example, 12.3456 becomes 12.35. JSON has no notation for infinity or NaN: they would be
  // written as null, which fails to read back as a number, so they become 0.
  return std::isfinite(v) ? std::round(v * 100) / 100 : 0;
}

// An absent key leaves `out` at its default. A value of the wrong type throws a json exception,
// which FromJson turns into a rejected record.
template <class T>
void Read(const json& j, const char* key, T& out) {
  if (j.contains(key)) out = j.at(key).get<T>();
}

}  // namespace

int RunRecord::Kills() const {
  int n = 0;
  // The sum stops at the limit of int, where a plain addition would overflow.
  for (const auto& [kind, count] : kills) n = SaturatingAdd(n, count);
  return n;
}

json RunRecord::ToJson() const {
  json t = json::array();
  for (const Transcendence& x : transcendences)
    t.push_back({{"flag", x.flag}, {"card", x.card}, {"wave", x.wave}});
  // Made arrays explicitly because a default json value is null, and an empty health list written
  // as null would make FromJson reject the record.
  json hp = json::array(), max_hp = json::array(), by_wave = json::array();
  for (float v : health) hp.push_back(Trim(v));
  for (float v : max_health) max_hp.push_back(Trim(v));
  for (double v : damage_by_wave) by_wave.push_back(Trim(v));
  // The keys must match those in FromJson; one renamed only here would read back as its default.
  return {{"date", date},
          {"wave", wave},
          {"staff", staff},
          {"hat", hat},
          {"cards", cards},
          {"transcendences", std::move(t)},
          {"cause", cause},
          {"seconds", Trim(seconds)},
          {"kills", kills},
          {"damage_dealt", Trim(damage_dealt)},
          {"damage_taken", Trim(damage_taken)},
          {"biggest_hit", Trim(biggest_hit)},
          {"soul_orbs", soul_orbs},
          {"health", std::move(hp)},
          {"max_health", std::move(max_hp)},
          {"health_step", Trim(health_step)},
          {"first_wave", first_wave},
          {"damage_by_wave", std::move(by_wave)}};
}

bool RunRecord::FromJson(const json& j, RunRecord& out) {
  if (!j.is_object()) return false;
  try {
    // Filled apart and moved to `out` at the end, so a failure halfway leaves no mixed record.
    RunRecord r;
    Read(j, "date", r.date);
    Read(j, "wave", r.wave);
    Read(j, "staff", r.staff);
    Read(j, "hat", r.hat);
    Read(j, "cards", r.cards);
    if (j.contains("transcendences"))
      for (const json& x : j.at("transcendences")) {
        Transcendence t;
        Read(x, "flag", t.flag);
        Read(x, "card", t.card);
        Read(x, "wave", t.wave);
        r.transcendences.push_back(std::move(t));
      }
    Read(j, "cause", r.cause);
    Read(j, "seconds", r.seconds);
    Read(j, "kills", r.kills);
    Read(j, "damage_dealt", r.damage_dealt);
    Read(j, "damage_taken", r.damage_taken);
    Read(j, "biggest_hit", r.biggest_hit);
    Read(j, "soul_orbs", r.soul_orbs);
    Read(j, "health", r.health);
    Read(j, "max_health", r.max_health);
    Read(j, "health_step", r.health_step);
    Read(j, "first_wave", r.first_wave);
    Read(j, "damage_by_wave", r.damage_by_wave);
    // The chart pairs each health with its maximum.
    if (r.max_health.size() != r.health.size()) r.max_health.assign(r.health.size(), 0);
    // Written as a negation so that NaN is caught along with zero and negative steps.
    if (!(r.health_step > 0)) r.health_step = 1;
    out = std::move(r);
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

std::vector<RunRecord> RunHistory::Parse(const std::string& text, bool* damaged) {
  *damaged = false;
  std::vector<RunRecord> runs;
  if (text.empty()) return runs;
  // With exceptions off, malformed text gives a discarded value, which is not an array and so
  // counts as damage below.
  const json j = json::parse(text, nullptr, false);
  if (!j.is_array()) {
    *damaged = true;
    return runs;
  }
  // Entries past the limit are not damage: of 52 good ones, the first 50 are kept and the last two
  // passed over with the flag still false.
  for (const json& entry : j) {
    RunRecord r;
    if (runs.size() < kMaxRuns && RunRecord::FromJson(entry, r))
      runs.push_back(std::move(r));
    else
      *damaged = *damaged || runs.size() < kMaxRuns;
  }
  return runs;
}

std::vector<RunRecord> RunHistory::Load() {
  const auto read = SaveManager::ReadValue<std::string>(kKey, SaveManager::DefaultPath(),
                                                        SaveManager::DefaultEncryptionPassword());
  bool damaged = read.status == decltype(read)::Status::Failed;
  std::vector<RunRecord> runs;
  if (read.value) {
    // Parse begins by clearing its flag, so passing `damaged` itself would lose a failed read.
    bool entries_damaged = false;
    runs = Parse(*read.value, &entries_damaged);
    damaged = damaged || entries_damaged;
  }
  if (damaged)
    Log::Warning(fmt::format("The run history (\"{0}\") is damaged: {1} runs of it could be read",
                             kKey, runs.size()));
  return runs;
}

bool RunHistory::Add(const RunRecord& run) {
  std::vector<RunRecord> runs = Load();
  runs.insert(runs.begin(), run);
  // Newest come first, so cutting the end drops the oldest: the 51st goes.
  if (runs.size() > kMaxRuns) runs.resize(kMaxRuns);
  json all = json::array();
  for (const RunRecord& r : runs) all.push_back(r.ToJson());
  return SaveManager::SetValue(kKey, all.dump());
}

}  // namespace sw

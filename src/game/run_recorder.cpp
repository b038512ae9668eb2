/*
 * Builds a wave-by-wave record of a run from its events and turns it into JSON. The constructor's
 * listeners write into the newest entry of waves_, and that entry's ended_at separates play from
 * shop time: offers and picks count only once it is set. Before the first wave there is no entry,
 * so spawns, kills and shop events are dropped, while transcendences and the cause of death are
 * also kept for the whole run.
 */
#include "game/run_recorder.h"

#include <cmath>

#include "model/run_events.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace sw::game {

RunRecorder::RunRecorder(std::optional<int> last_wave) : last_wave_(last_wave) {
  removers_.push_back(
      Listen(RunEvents::WaveStarted, [this](int wave, int budget) { WaveStarted(wave, budget); }));
  removers_.push_back(Listen(RunEvents::EnemySpawned, [this](GameObject* enemy) {
    if (Wave* w = Current(); w && enemy) w->spawned[enemy->name] += 1;
  }));
  removers_.push_back(Listen(RunEvents::EnemyKilled, [this](GameObject*) {
    if (Wave* w = Current()) w->killed += 1;
  }));
  removers_.push_back(Listen(RunEvents::WaveEnded, [this](int wave) {
    Wave* w = Current();
    if (!w || w->wave != wave) return;
    w->ended_at = Time::time();
    // The first ending sticks: with a last wave of 10, the end of wave 10 sets "waves", and a
    // later GameOver leaves that alone.
    if (last_wave_ && wave >= *last_wave_ && ended_.empty()) ended_ = "waves";
  }));
  removers_.push_back(Listen(RunEvents::ShopFilled, [this](const std::vector<int>& ids) {
    if (Wave* w = ShopWave()) w->shop.offered.push_back(ids);
  }));
  removers_.push_back(Listen(RunEvents::CardPicked, [this](int id) {
    // Only the first pick in a shop is kept, though each refill adds its own list of offers.
    if (Wave* w = ShopWave(); w && !w->shop.picked) w->shop.picked = id;
  }));
  removers_.push_back(Listen(RunEvents::Transcended, [this](const std::string& flag) {
    transcendences_.push_back(flag);
    if (Wave* w = Current()) w->transcended.push_back(flag);
  }));
  // Who is about to hurt the mage counts once the hit takes health.
  removers_.push_back(
      Listen(RunEvents::MageHitBy, [this](const std::string& source) { hitting_ = source; }));
  removers_.push_back(Listen(RunEvents::MageDamaged, [this](float lost, float) {
    if (lost > 0 && !hitting_.empty()) last_hurt_ = hitting_;
  }));
  removers_.push_back(Listen(RunEvents::GameOver, [this](int) {
    if (ended_.empty()) ended_ = "death";
    // A death with no hurt recorded (a self-inflicted end) still names a cause.
    if (death_cause_.empty()) death_cause_ = last_hurt_.empty() ? "unknown" : last_hurt_;
  }));
}

RunRecorder::~RunRecorder() {
  // The listeners hold this object's address, so they must be gone before it is.
  for (auto& remove : removers_) remove();
}

void RunRecorder::WaveStarted(int wave, int budget) {
  // A purchase that applies its card twice starts the same wave again: it is still one wave.
  if (Wave* w = Current(); w && w->wave == wave && !w->ended_at) {
    // The repeated start keeps the counts and started_at; only the budget is replaced.
    w->budget = budget;
    return;
  }
  Wave w;
  w.wave = wave;
  w.budget = budget;
  w.started_at = Time::time();
  waves_.push_back(std::move(w));
}

RunRecorder::Wave* RunRecorder::Current() {
  return waves_.empty() ? nullptr : &waves_.back();
}

RunRecorder::Wave* RunRecorder::ShopWave() {
  Wave* w = Current();
  // A set ended_at means the wave is over and its shop may be recorded.
  return w && w->ended_at ? w : nullptr;
}

nlohmann::json RunRecorder::Report(int soul_orbs) const {
  nlohmann::json waves = nlohmann::json::array();
  for (const Wave& w : waves_) {
    nlohmann::json entry;
    entry["wave"] = w.wave;
    entry["budget"] = w.budget;
    entry["spawned"] = nlohmann::json::object();
    for (const auto& [name, count] : w.spawned) entry["spawned"][name] = count;
    entry["killed"] = w.killed;
    // An unfinished wave is measured up to now, so 12.3456 s so far reports as 12.346.
    const double end = w.ended_at.value_or(Time::time());
    // Game time, to the millisecond (steps are 20 ms).
    entry["seconds"] = std::round((end - w.started_at) * 1000) / 1000;
    if (!w.shop.offered.empty() || w.shop.picked) {
      // A null "picked" means cards were offered but none was taken.
      entry["shop"] = {{"offered", w.shop.offered}, {"picked", nullptr}};
      if (w.shop.picked) entry["shop"]["picked"] = *w.shop.picked;
    }
    if (!w.transcended.empty()) entry["transcended"] = w.transcended;
    waves.push_back(std::move(entry));
  }
  return {{"final_wave", final_wave()},
          {"soul_orbs", soul_orbs},
          {"waves", std::move(waves)},
          {"transcendences", transcendences_},
          {"death_cause", death_cause_.empty() ? nlohmann::json() : nlohmann::json(death_cause_)}};
}

}  // namespace sw::game

/*
 * Builds one run's record from events and polling, then closes it and offers it to the history.
 * OnEnable subscribes the handlers, the first WaveStarted opens the record and GameOver completes
 * it; outside that span, kills, damage and cards are ignored. FixedUpdate adds time and spaces the
 * health samples, while Update watches the soul orb count. Nothing here resets started_ or
 * finished_, so one component records one run.
 */
#include "game/run_statistics.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "items/item_script.h"
#include "model/item.h"
#include "model/run_events.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "progression/progresison_manager.h"

namespace sw {
namespace {

int ItemAt(const ItemGroup* group, int index) {
  if (!group || index < 0 || index >= group->Length()) return -1;
  const Item* item = (*group)[index];
  return item ? item->item_id : -1;
}

constexpr const char* kGaveUp = "gave_up";

}  // namespace

std::string RunDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", utc.tm_year + 1900, utc.tm_mon + 1,
                     utc.tm_mday, utc.tm_hour, utc.tm_min);
}

void RunStatistics::OnEnable() {
  // Each lambda captures this, so its remover is kept and OnDisable must run before the object
  // goes.
  removers_.push_back(
      Listen(RunEvents::WaveStarted, [this](int wave, int budget) { WaveStarted(wave, budget); }));
  removers_.push_back(Listen(RunEvents::WaveEnded, [this](int wave) { last_ended_wave_ = wave; }));
  removers_.push_back(Listen(RunEvents::EnemyKilled, [this](GameObject* enemy) {
    if (started_ && !finished_ && enemy) {
      int& kills = record_.kills[enemy->name];
      kills = SaturatingAdd(kills, 1);
    }
  }));
  removers_.push_back(
      Listen(RunEvents::EnemyDamaged,
             [this](GameObject*, float dealt, float removed) { EnemyDamaged(dealt, removed); }));
  removers_.push_back(Listen(RunEvents::MageHitBy,
                             [this](const std::string& source) { pending_source_ = source; }));
  removers_.push_back(
      Listen(RunEvents::MageDamaged, [this](float lost, float left) { MageDamaged(lost, left); }));
  removers_.push_back(Listen(RunEvents::CardPicked, [this](int id) {
    if (started_ && !finished_) record_.cards.push_back(id);
  }));
  removers_.push_back(
      Listen(RunEvents::Transcended, [this](const std::string& flag) { Transcended(flag); }));
  removers_.push_back(Listen(RunEvents::Tampered, [this] { tampered_ = true; }));
  removers_.push_back(Listen(RunEvents::GameOver, [this](int wave) { GameOver(wave); }));
}

void RunStatistics::OnDisable() {
  for (auto& remove : removers_) remove();
  removers_.clear();
}

// The first call alone sets the starting wave, staff, hat, orb baseline and first health sample;
// later calls just move the current wave and make room for its damage.
void RunStatistics::WaveStarted(int wave, int) {
  if (finished_) return;
  if (!started_) {
    started_ = true;
    record_.first_wave = wave;
    if (PlayerStats* p = player_stats.get()) {
      record_.staff = ItemAt(p->staffs, p->staff);
      record_.hat = ItemAt(p->hats, p->hat);
    }
    if (ProgresisonManager* m = progression_manager.get()) last_soul_orbs_ = m->soul_orbs;
    SampleHealth();
  }
  current_wave_ = wave;
  // Slots count from the first wave: starting at 5, wave 7 gives index 2 and three slots, with a
  // skipped wave left at 0.
  const int index = wave - record_.first_wave;
  if (index >= 0 && static_cast<size_t>(index) >= record_.damage_by_wave.size())
    record_.damage_by_wave.resize(static_cast<size_t>(index) + 1, 0);
}

// Totals use the health removed, the biggest hit uses the damage dealt: 50 dealt with 10 removed
// adds 10 and can set a record of 50. Non-finite values are dropped, as one NaN would stick in the
// sums.
void RunStatistics::EnemyDamaged(float dealt, float removed) {
  if (!started_ || finished_) return;
  if (std::isfinite(removed) && removed > 0) {
    record_.damage_dealt += removed;
    const int index = current_wave_ - record_.first_wave;
    if (index >= 0 && static_cast<size_t>(index) < record_.damage_by_wave.size())
      record_.damage_by_wave[static_cast<size_t>(index)] += removed;
  }
  if (std::isfinite(dealt)) record_.biggest_hit = std::max(record_.biggest_hit, double(dealt));
}

void RunStatistics::MageDamaged(float lost, float) {
  // MageHitBy has to fire before MageDamaged to name the source. It is taken and cleared ahead of
  // the early return, so it cannot carry over to a later, unrelated loss.
  std::string source = std::move(pending_source_);
  pending_source_.clear();
  if (!started_ || finished_ || !(lost > 0)) return;
  // Giving up takes what health is left; that is no enemy's damage.
  if (source != kGaveUp) record_.damage_taken += lost;
  record_.cause = source;
}

void RunStatistics::Transcended(const std::string& flag) {
  if (finished_) return;
  // Granted in the shop after a wave, or before the first one by a starting kit. A late start's
  // shops are taken before its first wave: each counts as the wave whose shop it is.
  int wave = last_ended_wave_ > 0 ? last_ended_wave_ : current_wave_;
  // Before the run starts current_wave_ is still 0, so the wave manager's number is used:
  // wave_number 5 files the grant under wave 4, and 0 stays 0.
  if (!started_)
    if (const WaveManager* waves = gameplay::Live(WaveManager::Instance))
      wave = std::max(0, waves->wave_number - 1);
  record_.transcendences.push_back({flag, TranscendentCard(flag), wave});
}

void RunStatistics::GameOver(int wave) {
  if (finished_) return;
  // The last gains and health are read here because Update and FixedUpdate do nothing once
  // finished_ is set.
  CountSoulOrbs();
  SampleHealth();
  finished_ = true;
  record_.wave = wave;
  record_.date = RunDateNow();
  if (tampered_) record_.cause = "tampered";
  if (keep_history && !RunHistory::Add(record_))
    Log::Warning("The run could not be added to the run history");
  // Comes last, so listeners see finished() true and the whole record.
  onFinished.Invoke();
}

void RunStatistics::SampleHealth() {
  PlayerStats* p = player_stats.get();
  if (!p) return;
  record_.health.push_back(std::max(p->hp, 0.0f));
  record_.max_health.push_back(std::max(p->max_hp, 0.0f));
  if (record_.health.size() <= kHealthSamples) return;
  // Every second sample goes (the first and the newest stay), and samples come half as often.
  std::vector<float> hp, max_hp;
  // At 121 samples, indexes 0, 2 and so on up to 120 are kept, which leaves 61 and already
  // includes the newest.
  for (size_t i = 0; i < record_.health.size(); i += 2) {
    hp.push_back(record_.health[i]);
    max_hp.push_back(record_.max_health[i]);
  }
  if (record_.health.size() % 2 == 0) {
    hp.push_back(record_.health.back());
    max_hp.push_back(record_.max_health.back());
  }
  record_.health = std::move(hp);
  record_.max_health = std::move(max_hp);
  record_.health_step *= 2;
}

void RunStatistics::CountSoulOrbs() {
  ProgresisonManager* m = progression_manager.get();
  if (!m) return;
  // Only gains count: soul orbs spent during the run (a reroll) are not orbs gathered.
  if (m->soul_orbs > last_soul_orbs_)
    record_.soul_orbs = SaturatingAdd(
        record_.soul_orbs,
        static_cast<int32_t>(std::min<int64_t>(int64_t{m->soul_orbs} - last_soul_orbs_,
                                               std::numeric_limits<int32_t>::max())));
  // Follows the count down after spending too: 10, 15, 5, 8 adds 5 and then 3, so 8 gained.
  last_soul_orbs_ = m->soul_orbs;
}

void RunStatistics::FixedUpdate() {
  if (!started_ || finished_) return;
  const double step = Time::fixedDeltaTime();
  record_.seconds += step;
  // With a step of 0.02 and a health_step of 1, the 50th step samples even if the sum reads
  // 0.9999, while the 49th, at 0.99, does not.
  since_sample_ += step;
  // A little short of a whole step, so float steps never skip a sample.
  if (since_sample_ + step * 0.5 >= record_.health_step) {
    since_sample_ = 0;
    SampleHealth();
  }
}

void RunStatistics::Update() {
  // Polling often keeps gains and spending apart, since only the net change between two calls is
  // seen.
  if (started_ && !finished_) CountSoulOrbs();
}

}  // namespace sw

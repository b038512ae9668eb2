#pragma once
// RunStatistics: gathers what the run did from the game's run events (kills by kind, damage
// dealt and taken, the biggest hit, cards, transcendences and the wave of each, soul orbs
// gained, game time fought, the mage's health over time and damage dealt per wave) and, at the
// game over, completes the record with the wave, the staff, the hat and what ended the run,
// and stores it in the run history.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "progression/run_history.h"

namespace sw {

class PlayerStats;
class ProgresisonManager;

class RunStatistics : public ComponentT<RunStatistics> {
 public:
  /// The most health samples kept: past it every second one goes and sampling slows by half,
  /// so a long run keeps its whole curve in a bounded record.
  static constexpr size_t kHealthSamples = 120;

  Ref<PlayerStats> player_stats;
  Ref<ProgresisonManager> progression_manager;
  /// Puts the finished run into the run history.
  bool keep_history = true;
  /// Fired once the record is complete (at the game over), after it is stored.
  Event<> onFinished;

  /// The run so far, or the whole run once finished.
  const RunRecord& record() const { return record_; }
  bool started() const { return started_; }
  bool finished() const { return finished_; }

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void WaveStarted(int wave, int budget);
  void EnemyDamaged(float dealt, float removed);
  void MageDamaged(float lost, float left);
  void Transcended(const std::string& flag);
  void GameOver(int wave);
  void SampleHealth();
  void CountSoulOrbs();

  RunRecord record_;
  bool started_ = false;
  bool finished_ = false;
  bool tampered_ = false;
  int current_wave_ = 0;
  int last_ended_wave_ = 0;
  // Who is about to hurt the mage, until the health it takes is known.
  std::string pending_source_;
  double since_sample_ = 0;
  int last_soul_orbs_ = 0;
  std::vector<std::function<void()>> removers_;
};

/// "YYYY-MM-DD HH:MM" of the clock now, in UTC.
std::string RunDateNow();

}  // namespace sw

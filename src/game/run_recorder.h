#pragma once
// RunRecorder: the run report's game part, taken from the running game through RunEvents: one
// entry per wave fought (its budget, what was spawned by template name, how many were killed,
// its game time, and the shop that followed), the transcendences in the order granted, and how
// the run ended and what dealt the mage its last hurt before a death.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sw::game {

class RunRecorder {
 public:
  /// Listens from now on; `last_wave` ends the run once that wave ends ("waves").
  explicit RunRecorder(std::optional<int> last_wave = std::nullopt);
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  /// "death" once the game-over sequence ran, "waves" once the last wave asked for ended;
  /// empty while the run goes on.
  const std::string& ended() const { return ended_; }
  /// The last wave fought (started), 0 before the first.
  int final_wave() const { return waves_.empty() ? 0 : waves_.back().wave; }

  /// What hurt the mage last before the game over ("bomb", an enemy's template name);
  /// empty while the mage lives.
  const std::string& death_cause() const { return death_cause_; }

  /// "final_wave", "soul_orbs" (the counter given), "waves", "transcendences" and
  /// "death_cause" (null unless the mage died).
  nlohmann::json Report(int soul_orbs) const;

 private:
  struct Shop {
    std::vector<std::vector<int>> offered;
    std::optional<int> picked;
  };
  struct Wave {
    int wave = 0;
    int budget = 0;
    std::map<std::string, int> spawned;
    int killed = 0;
    double started_at = 0;
    std::optional<double> ended_at;
    Shop shop;
    std::vector<std::string> transcended;  // granted during the wave or its shop
  };

  void WaveStarted(int wave, int budget);
  Wave* Current();
  /// The entry of the wave whose shop is open: the last one that ended.
  Wave* ShopWave();

  std::optional<int> last_wave_;
  std::vector<Wave> waves_;
  std::vector<std::string> transcendences_;
  std::string ended_;
  std::string hitting_;      // what is about to hurt the mage
  std::string last_hurt_;    // what hurt the mage last
  std::string death_cause_;  // last_hurt_ at the game over
  // How to let go of each event listened to.
  std::vector<std::function<void()>> removers_;
};

}  // namespace sw::game

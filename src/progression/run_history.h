#pragma once
// RunRecord and RunHistory: what one run did (for the game-over statistics), and the last runs
// kept in the save store as one JSON text under "run_history", newest first.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sw {

/// One run: when it ended, how far it went, with what, what it did and what ended it.
struct RunRecord {
  /// A transcendence granted: its flag name, its card and the wave it came after.
  struct Transcendence {
    std::string flag;
    int card = -1;
    int wave = 0;
  };

  /// When the run ended, "YYYY-MM-DD HH:MM" in UTC; empty while it goes on.
  std::string date;
  /// The wave the mage died in.
  int wave = 0;
  /// Item ids of the staff and the hat worn.
  int staff = -1;
  int hat = -1;
  /// Item ids of the cards bought, in order.
  std::vector<int> cards;
  std::vector<Transcendence> transcendences;
  /// What took the last health: an enemy's template name, "gave_up" or "tampered"; empty
  /// when nothing did.
  std::string cause;
  /// Game time fought, in seconds.
  double seconds = 0;
  /// Kills by enemy template name.
  std::map<std::string, int> kills;
  /// Health taken from enemies, lost by the mage, and the biggest single hit on an enemy.
  double damage_dealt = 0;
  double damage_taken = 0;
  double biggest_hit = 0;
  int soul_orbs = 0;
  /// The mage's health and maximum health every `health_step` seconds of play.
  std::vector<float> health;
  std::vector<float> max_health;
  double health_step = 1;
  /// Damage dealt in each wave fought, from `first_wave` on.
  int first_wave = 1;
  std::vector<double> damage_by_wave;

  int Kills() const;
  nlohmann::json ToJson() const;
  /// The record of a JSON object; false (and `out` unchanged) when it is not one.
  static bool FromJson(const nlohmann::json& j, RunRecord& out);
};

class RunHistory {
 public:
  /// The save store key of the history.
  static constexpr const char* kKey = "run_history";
  /// How many runs are kept; a new one past this drops the oldest.
  static constexpr size_t kMaxRuns = 50;

  /// The runs stored, newest first. A damaged value, or damaged entries in it, are passed over
  /// with one warning; nothing here ever fails.
  static std::vector<RunRecord> Load();
  /// Puts `run` first and stores the history, the oldest past kMaxRuns dropped. A damaged
  /// stored value is replaced by the runs that could still be read.
  static bool Add(const RunRecord& run);
  /// The runs of a stored text, newest first; `damaged` tells whether anything was passed over.
  static std::vector<RunRecord> Parse(const std::string& text, bool* damaged);
};

}  // namespace sw

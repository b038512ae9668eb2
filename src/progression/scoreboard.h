#pragma once
// Scoreboard: the local board of the best results (a name and the wave reached), kept as a list
// in memory and mirrored to one store key a place ("score_0", "score_1", ...).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Scoreboards {

class Scoreboard {
 public:
  /// One result: the player's name and the wave the run reached.
  class Data {
   public:
    std::string Username;
    std::int32_t Score = 0;

    Data(std::string username, std::int32_t score) : Username(std::move(username)), Score(score) {}
    void SetScore(std::int32_t score) { Score = score; }
  };
  /// Called with a copy of the board and whether every place of it was stored.
  using Callback = std::function<void(std::vector<Data>, bool)>;

  /// The name and score a place reads as before anything was written there.
  static constexpr const char* kEmptyName = "No Record";

  int _range = 0;
  std::vector<Data> LeaderboardData;

  /// An empty board of `range` places, then loaded from the store.
  Scoreboard(std::string leaderboardName, int range);

  const std::string& BoardName() const { return board_name_; }
  /// Renames the board and loads it again.
  void Set(const std::string& leaderboardName);
  /// Reloads every place from the store, then calls back (when given) with the board.
  void GetScores(const Callback& onCompleted = nullptr);
  /// Enters one result (raising the best entry of that name when it is beaten, else adding a
  /// new entry), stores the sorted board, reloads it and calls back.
  void SaveScore(const Data& score, const Callback& onCompleted);

  /// The store key of place `index`.
  static std::string PlaceKey(int index) { return "score_" + std::to_string(index); }

 private:
  void Save(const Callback& onCompleted);
  void Load(const Callback& onCompleted, bool stored);

  std::string board_name_;
};

}  // namespace Scoreboards

#pragma once
// RestartGame: the game-over screen's logic. Enters the player's name and the wave reached on
// the local board, switches the screen to the board (or to the could-not-load notice), and
// starts a new run by loading the game scene afresh.
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "progression/scoreboard.h"

namespace Scoreboards {
class ScoreboardManager;
}

namespace sw {

namespace ui {
class Text;
}

class Highscore;
class WaveManager;
class PlayerStats;

class RestartGame : public ComponentT<RestartGame> {
 public:
  using Data = Scoreboards::Scoreboard::Data;

  /// The scene that RestartGame loads for a new run.
  static constexpr const char* kGameScene = "SampleScene";

  /// The score board group (taken from the player stats on creation); carries the score board
  /// screen.
  Ref<GameObject> Scoreboard;
  Ref<Highscore> high_score_obj;
  Ref<WaveManager> wave_manager;
  Ref<Scoreboards::ScoreboardManager> scoreboard_manager;
  /// Holds the name the player typed.
  Ref<ui::Text> input_name;
  Ref<PlayerStats> player_stats;
  Ref<GameObject> nameScreen;
  Ref<GameObject> loadingScreen;
  Ref<GameObject> notLoadScreen;
  Ref<GameObject> scoreboardScreen;

  /// Puts the typed name and the wave reached on the local board and shows the board.
  void SaveScore();
  /// Deletes the previous save file, if any, and loads the game scene again.
  void Restart();
  /// Hands the board to the score board screen when `s` says it was saved.
  void wdj(std::vector<Data> w, std::optional<std::vector<Data>> c, bool s);

  void Awake() override;
};

}  // namespace sw

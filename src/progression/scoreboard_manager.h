#pragma once
// ScoreboardManager: holds the game's one local board ("Local", 24 places) for the whole
// process; Init makes it once the application has started.
#include <memory>

#include "platform/core/component.h"
#include "progression/scoreboard.h"

namespace Scoreboards {

class ScoreboardManager : public sw::ComponentT<ScoreboardManager> {
 public:
  static constexpr int kPlaces = 24;

  /// The game's board, or null before Init.
  static Scoreboard* ScoreBoard() { return score_board_.get(); }
  /// Makes a fresh board "Local" of 24 places, loaded from the store.
  static void Init();

 private:
  static void ScoreBoard(std::unique_ptr<Scoreboard> board) { score_board_ = std::move(board); }
  static inline std::unique_ptr<Scoreboard> score_board_;
};

}  // namespace Scoreboards

/*
 * Builds the "Local" board, replacing and destroying any earlier one.
 */
#include "progression/scoreboard_manager.h"

namespace Scoreboards {

void ScoreboardManager::Init() {
  ScoreBoard(std::make_unique<Scoreboard>("Local", kPlaces));
}

}  // namespace Scoreboards

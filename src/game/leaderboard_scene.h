#pragma once
// "Leaderboard": the web leaderboard's demonstration. A start panel says what it does (store a
// score, rename the user, reload the board, all written to the debug log) and opens the
// board's list panel (spellwave --scene Leaderboard).
#include "platform/scene/scene.h"

namespace sw::game {

inline constexpr const char* kLeaderboardScene = "Leaderboard";

void BuildLeaderboardScene(Scene& scene);

}  // namespace sw::game

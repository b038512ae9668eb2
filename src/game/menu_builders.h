#pragma once
// The builders of the menus around a run: the screens the start screen and the pause screen
// open. BuildSampleScene calls them after the start, pause and game-over screens exist, since
// they wire those screens' buttons.
#include "game/scene_context.h"

namespace sw::ui {
class Button;
}

namespace sw::game {

/// The permanent upgrades: eight upgrade buttons with their level marks, the selected upgrade's
/// description and price, the buy button, the soul orb count and the reset.
void BuildUpgradesScreen(SceneContext& ctx);
/// The options window: language, both volumes, resolution, full screen, cursor colour,
/// particles; its close tab before a run, the give-up button during one.
void BuildOptionsScreen(SceneContext& ctx);
/// The controls window, opened by `opener` in place of `from` (the options): every action's
/// keyboard, mouse and gamepad controls, rebound by pressing the new one.
void BuildControlsScreen(SceneContext& ctx, ui::Button* opener, GameObject* from);
/// Every item under rarity titles, transcendent ones masked until unlocked.
void BuildEncyclopediaScreen(SceneContext& ctx);
/// The how-to-play window, opened by `opener` on the start screen: the goal, and what each
/// control bound now does, for the keyboard and mouse or the gamepad, whichever is in use.
void BuildHowToPlayScreen(SceneContext& ctx, ui::Button* opener);
/// The web leaderboard's list panel with the player's rank, opened from the start screen.
void BuildLeaderboardScreen(SceneContext& ctx);

}  // namespace sw::game

// The web leaderboard, opened from the start screen: the board's list panel, asked for a fresh
// board each time it opens, with the rank of the player's name (the best name of the local
// board). Without a web board set up it says so. Back (and its back button) returns to the
// start screen.
//
// Keys and the gamepad step through the rows, and the list follows the row in focus; the wheel
// and a finger scroll it.
#include "game/menu_builders.h"
#include "game/screen_flow.h"
#include "game/screen_parts.h"
#include "leaderboard/leaderboard_objects.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "progression/scoreboard.h"
#include "progression/scoreboard_manager.h"

namespace sw::game {
namespace {

constexpr const char* kNoRecord = "No Record";

// Whose rank the panel shows: the name on top of the local board, the one the player plays
// under. Nobody before the first result.
std::string PlayerName() {
  std::string name;
  if (Scoreboards::Scoreboard* board = Scoreboards::ScoreboardManager::ScoreBoard()) {
    board->GetScores(nullptr);
    if (!board->LeaderboardData.empty() && board->LeaderboardData.front().Score > 0)
      name = board->LeaderboardData.front().Username;
  }
  return name == kNoRecord ? std::string() : name;
}

}  // namespace

void BuildLeaderboardScreen(SceneContext& ctx) {
  Scene& s = ctx.scene;
  BuildLeaderboardController(s);
  LeaderboardPanelSetup setup;
  setup.mainPanel = ctx.start_screen;
  setup.rankUserName.clear();
  LeaderboardPanel board = BuildLeaderboardPanel(s, ctx.main_canvas, setup);

  // Rows take the focus (nothing happens on a press), so keys and pads can walk the board.
  if (GameObject* row = board.view->rowTemplate.get()) {
    auto* step = row->AddComponent<ui::Button>();
    step->transition = ui::Selectable::Transition::None;
    step->navigation.mode = ui::Navigation::Mode::Vertical;
  }
  board.panel->AddComponent<SelectOnShow>()->target = board.backButton->gameObject();

  ui::Button* opener =
      ctx.leaderboard_button ? ctx.leaderboard_button->GetComponent<ui::Button>() : nullptr;
  if (!opener) return;
  Ref<UI_DemoLeaderboard> view = board.view;
  // Before the panel shows (and asks for the board), so the rank line looks for today's name.
  opener->onClick.AddCallback(
      [view] {
        if (UI_DemoLeaderboard* v = view.get()) v->rankUserName = PlayerName();
      },
      opener);
  OpenFrom(opener, ctx.start_screen, board.panel, board.backButton);
}

}  // namespace sw::game

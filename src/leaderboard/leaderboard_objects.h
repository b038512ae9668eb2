#pragma once
// The scene objects of the web leaderboard, for any scene that uses it: the controller with
// its request templates, and the board's list panel with the player's rank.
//
//   BuildLeaderboardController(scene);           // once per scene; a second one removes itself
//   LeaderboardPanelSetup setup;
//   setup.mainPanel = menu;                      // shown again when the panel closes
//   setup.rankUserName = player_name;
//   LeaderboardPanel board = BuildLeaderboardPanel(scene, canvas, setup);
//   open_button->onClick.AddCallback([&] { menu->SetActive(false); board.panel->SetActive(true);
//   });
#include <optional>
#include <string>

#include "leaderboard/leaderboard_settings.h"
#include "leaderboard/ui_demo_leaderboard.h"
#include "platform/core/math.h"

namespace sw {

class GameObject;
class Scene;
class LB_Controller;
namespace ui {
class Button;
}

/// The controller on its own object ("LeaderboardController") with its get-all-scores
/// component and the store-score and change-user-name templates, keyed from the settings.
LB_Controller* BuildLeaderboardController(
    Scene& scene, const LeaderboardSettings& settings = LeaderboardSettings::Current());

/// What the list panel is built with.
struct LeaderboardPanelSetup {
  /// The panel's box in its parent, canvas units from the parent's top left; none: the whole
  /// parent. Rows span the screen's width, so the panel is best as wide as the screen.
  std::optional<Rect> box;
  /// Shown again when the panel closes (the screen that opened it); may be none.
  GameObject* mainPanel = nullptr;
  /// Whose rank the rank line shows.
  std::string rankUserName = kDemoRankUserName;
  /// Room kept at the panel's left (canvas units) for what the scene shows beside the board: the
  /// title, the rows, the rank line and the note keep to the rest.
  float listLeft = 0;
  /// The note's two lines while no web board is set up: entries of the "Leaderboard" table.
  std::string notSetUpEntry = "not_set_up";
  std::string notSetUpHintEntry = "not_set_up_hint";
};

/// The parts of a built list panel a scene wires.
struct LeaderboardPanel {
  /// The panel's root, built hidden: showing it reloads the board.
  GameObject* panel = nullptr;
  UI_DemoLeaderboard* view = nullptr;
  /// Closes the panel (so do Back and Escape).
  ui::Button* backButton = nullptr;
};

/// The list panel under `parent` (a canvas, or a box of one): a title, the column heads, the
/// scrolling list of rows, the rank line, the note shown while no web board is set up, and a
/// back button.
LeaderboardPanel BuildLeaderboardPanel(Scene& scene, GameObject* parent,
                                       const LeaderboardPanelSetup& setup = {});

}  // namespace sw

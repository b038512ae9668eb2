#pragma once
// UI_DemoLeaderboard: the board's list panel. Each time it is shown it asks the live
// controller for a fresh board and lists the entries as rows, with a line giving one user's
// rank; each time it is hidden it drops its rows and shows the main panel again. Without a web
// board set up it says so instead.
#include <string>

#include "leaderboard/lb_records.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace sw {

/// The user whose rank the demonstration's rank line looks for (never one it uploads).
inline constexpr const char* kDemoRankUserName = "DemoPlayer";
/// The tag of the list's rows.
inline constexpr const char* kLeaderBoardRowTag = "LeaderBoardRowEntry";

class UI_DemoLeaderboard : public ComponentT<UI_DemoLeaderboard> {
 public:
  /// Swapped when the view closes: the list panel is hidden, the main panel shown.
  Ref<GameObject> mainPanel;
  Ref<GameObject> leaderBoardPanel;
  /// The vertical list that holds the rows (its children).
  Ref<ui::VerticalLayoutGroup> layoutGroup;
  /// The row template: UIDemoLeaderboardEntry, LeaderBoardEntrySizeFitter, tag
  /// "LeaderBoardRowEntry".
  Ref<GameObject> rowTemplate;
  /// The rank line.
  Ref<ui::Text> rankText;
  /// Whose rank the rank line shows.
  std::string rankUserName = kDemoRankUserName;
  /// Shown (over the list) while no web board is set up.
  Ref<GameObject> notSetUpNotice;
  /// Its own rectangle, taken when enabled.
  Ref<ui::RectTransform> rt;

  void OnEnable() override;
  void OnDisable() override;

  /// The back button: hides the list panel and shows the main panel.
  void BackbutttonTouched();
  /// Rebuilds the rows from a non-empty board (an empty one keeps them), then the rank line.
  void OnLeaderboardUpdated(const LB_Entries& entries);
  /// "You are Rank #" and the rank, or "Sorry, can´t find a rank!".
  void SetupRank();
  /// Destroys the list's rows; its other children stay.
  void RemoveAllUIEntries();
};

}  // namespace sw

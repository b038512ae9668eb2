#pragma once
// DemoScriptUpload: a demonstration of the web leaderboard. At start it stores a score for a
// demonstration user, renames that user, and reloads the board 10 s (game time) later; every
// board it receives goes to the debug log, one "Rank: ...; Name: ...; Points: ..." line an
// entry. Its start panel's button opens the list panel.
#include "leaderboard/lb_records.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace sw {

/// The user the demonstration stores a score for, and the name it then gives that user.
inline constexpr const char* kDemoUserName = "DemoUser";
inline constexpr const char* kDemoRenamedUserName = "DemoUser2";

class DemoScriptUpload : public ComponentT<DemoScriptUpload> {
 public:
  static constexpr float kDemoScore = 11110;
  /// Game seconds from the start to the reload.
  static constexpr float kReloadDelay = 10;

  Ref<GameObject> startPanel;
  Ref<GameObject> leaderBoardPanel;
  /// Shown on the start panel while no web board is set up.
  Ref<GameObject> notSetUpNotice;

  void Start() override;
  void OnDestroy() override;

  void OnUsernameChaged(LB_ChangeUsernameResult result, const LB_Entries& entries);
  /// Writes the board to the debug log ("ups something went wrong" when none came).
  void OnLeaderboardUpdated(const LB_Entries& entries);
  /// The start panel's button: hides the start panel, shows the list panel.
  void OkButtonTouched();

 private:
  Routine DownloadScores();
};

}  // namespace sw

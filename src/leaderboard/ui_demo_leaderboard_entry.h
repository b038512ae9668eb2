#pragma once
// UIDemoLeaderboardEntry: one row of the board's list: rank, name and points. It lays its
// columns out 0.2 s (game time) after it is first shown and after each Setup while shown:
// the row fits the screen's width, then the columns take a quarter, a half and a quarter.
#include "leaderboard/lb_records.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/ui/text.h"

namespace sw {

class UIDemoLeaderboardEntry : public ComponentT<UIDemoLeaderboardEntry> {
 public:
  static constexpr float kLayoutDelay = 0.2f;
  /// Space before the rank column and taken back before the score column (canvas units).
  static constexpr float kColumnInset = 10;

  Ref<ui::Text> rankText;
  Ref<ui::Text> playernameText;
  Ref<ui::Text> scoreText;
  /// "Watch", shown on an entry of a day's board that has its verified run (none: never).
  Ref<ui::Text> watchMark;
  /// The service's number of the entry's run, 0 for none.
  long long run = 0;

  void Start() override;
  /// Shows an entry: "#" and the rank, the name, the points.
  void Setup(const LB_Entry& entry);

 private:
  Routine SetupLayout();
};

}  // namespace sw

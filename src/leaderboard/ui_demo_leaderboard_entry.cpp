/*
 * Fills one row of the leaderboard list and places its columns. Setup() writes the texts at once,
 * while the geometry is left to the SetupLayout() routine, which waits first. Start() and Setup()
 * may both have a routine pending; each run computes the same positions from the current width, so
 * a repeat does no harm.
 */
#include "leaderboard/ui_demo_leaderboard_entry.h"

#include "leaderboard/leader_board_entry_size_fitter.h"
#include "platform/core/false_restrict.h"
#include "platform/core/game_object.h"
#include "platform/devices/devices.h"
#include "platform/ui/rect_transform.h"

namespace sw {

void UIDemoLeaderboardEntry::Start() {
  StartRoutine(SetupLayout());
}

void UIDemoLeaderboardEntry::Setup(const LB_Entry& entry) {
  SW_FALSE_RESTRICT_BEGIN
  if (rankText) rankText->text = "#" + std::to_string(entry.rank);
  SW_FALSE_RESTRICT_END
  if (playernameText) playernameText->text = entry.name;
  if (scoreText) scoreText->text = std::to_string(entry.points);
  run = entry.run;
  if (ui::Text* mark = watchMark.get()) mark->gameObject()->SetActive(run > 0);
  // A hidden row starts no routine here; Start() covers its first showing.
  if (gameObject()->activeInHierarchy()) StartRoutine(SetupLayout());
}

Routine UIDemoLeaderboardEntry::SetupLayout() {
  co_await WaitForSeconds{kLayoutDelay};
  if (auto* fitter = GetComponent<LeaderBoardEntrySizeFitter>()) fitter->UpdateWidth();
  auto* shared = gameObject()->GetComponentInParent<ui::RectTransform>();
  if (!shared) co_return;
  // Read after the fitter has run, so the columns divide the updated width.
  const float w = shared->CanvasRect(Devices::screenSize()).w;
  ui::RectTransform* rank = rankText ? rankText->GetComponent<ui::RectTransform>() : nullptr;
  ui::RectTransform* name =
      playernameText ? playernameText->GetComponent<ui::RectTransform>() : nullptr;
  ui::RectTransform* score = scoreText ? scoreText->GetComponent<ui::RectTransform>() : nullptr;
  if (!rank || !name || !score) co_return;
  rank->sizeDelta.x = 0.25f * w;
  name->sizeDelta.x = 0.5f * w;
  score->sizeDelta.x = 0.25f * w;
  rank->anchoredPosition.x = kColumnInset;
  name->anchoredPosition.x = rank->anchoredPosition.x + rank->sizeDelta.x;
  // With w = 800 the columns are 200, 400 and 200 wide and stand at x = 10, 210 and 600; taking
  // the inset back makes the last one end at 800.
  score->anchoredPosition.x = name->anchoredPosition.x + name->sizeDelta.x - kColumnInset;
  // At the end of the name column.
  if (ui::Text* mark = watchMark.get())
    if (auto* box = mark->GetComponent<ui::RectTransform>())
      box->SetRect(name->anchoredPosition.x + name->sizeDelta.x - box->sizeDelta.x, 0,
                   box->sizeDelta.x, box->sizeDelta.y);
}

}  // namespace sw

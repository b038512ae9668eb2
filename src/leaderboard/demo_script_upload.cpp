/*
 * Exercises LB_Controller's store, rename and reload calls and writes each board that comes back
 * to the log. Start subscribes to the controller's two class-wide events, and both handlers end in
 * the same logging loop. OnDestroy takes the subscriptions back, because the static events outlive
 * this component and would otherwise go on holding it.
 */
#include "leaderboard/demo_script_upload.h"

#include "leaderboard/lb_controller.h"
#include "leaderboard/lb_log_text.h"
#include "platform/log/log.h"

namespace sw {

void DemoScriptUpload::Start() {
  if (leaderBoardPanel) leaderBoardPanel->SetActive(false);
  LB_Controller* controller = LB_Controller::instance.get();
  if (notSetUpNotice) notSetUpNotice->SetActive(!controller || !controller->IsSetUp());
  if (controller) controller->StoreScore(kDemoScore, kDemoUserName);
  LB_Controller::OnUpdatedScores.Add(this, &DemoScriptUpload::OnLeaderboardUpdated);
  StartRoutine(DownloadScores());
  // The rename goes out beside the store, in no set order.
  if (controller) controller->ChangeUsername(kDemoUserName, kDemoRenamedUserName);
  LB_Controller::OnUsernameChangedFinished.Add(this, &DemoScriptUpload::OnUsernameChaged);
}

void DemoScriptUpload::OnDestroy() {
  LB_Controller::OnUpdatedScores.Remove(this, &DemoScriptUpload::OnLeaderboardUpdated);
  LB_Controller::OnUsernameChangedFinished.Remove(this, &DemoScriptUpload::OnUsernameChaged);
}

Routine DemoScriptUpload::DownloadScores() {
  co_await WaitForSeconds{kReloadDelay};
  // Looks the controller up afresh: the pointer Start held may no longer be valid once the wait is
  // over.
  if (LB_Controller* controller = LB_Controller::instance.get()) controller->ReloadLeaderboard();
}

void DemoScriptUpload::OnUsernameChaged(LB_ChangeUsernameResult result, const LB_Entries& entries) {
  // After an error the controller passes its previous list, which would be logged again as if it
  // were new.
  if (result == LB_ChangeUsernameResult::OK) OnLeaderboardUpdated(entries);
}

void DemoScriptUpload::OnLeaderboardUpdated(const LB_Entries& entries) {
  // None is what a reload answered with an error delivers; an empty board is a list and simply
  // logs nothing.
  if (!entries) {
    Log::Info("ups something went wrong");
    return;
  }
  // The names are the service's text: one log line each, whatever they hold.
  for (const LB_Entry& e : *entries)
    Log::Info("Rank: " + std::to_string(e.rank) + "; Name: " + LoggedText(e.name) +
              "; Points: " + std::to_string(e.points));
}

void DemoScriptUpload::OkButtonTouched() {
  if (startPanel) startPanel->SetActive(false);
  if (leaderBoardPanel) leaderBoardPanel->SetActive(true);
}

}  // namespace sw

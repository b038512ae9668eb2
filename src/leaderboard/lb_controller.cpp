/*
 * Keeps one controller alive and hands its calls to request components. Stores and renames each
 * work on a fresh copy of a template, so several can be under way with their own parameters, while
 * reloads reuse the LB_GetAllScores on the controller's own object. For reloads and renames a
 * handler is subscribed before the request starts; it updates leaderboardEntries, unsubscribes,
 * and only then tells the controller's own listeners.
 */
#include "leaderboard/lb_controller.h"

#include "leaderboard/lb_change_username.h"
#include "leaderboard/lb_get_all_scores.h"
#include "leaderboard/lb_store_score.h"
#include "leaderboard/leaderboard_settings.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace sw {

void LB_Controller::Awake() {
  // A second controller returns before touching `instance` or starting a reload, so the first one
  // and its list stay in place.
  if (instance && instance.get() != this) {
    scene()->Destroy(gameObject());
    return;
  }
  instance = this;
  if (!IsSetUp()) {
    // Static, so the notice is logged once a run even if another controller wakes later.
    static bool told = false;
    if (!told)
      Log::Info(std::string("Leaderboard: no web board is set up (") + kLeaderboardUrlVariable +
                " or " + kLeaderboardSettingsFile + " in the data folder); no request is made");
    told = true;
  }
  // Without a web board this returns at once, by the reload's own check.
  ReloadLeaderboard();
}

void LB_Controller::Start() {
  // Keeps a duplicate turned away in Awake from carrying its object and templates through scene
  // loads, should its Start still run.
  if (instance.get() != this) return;
  // The templates go along: the copies of later calls are made from them.
  scene()->DontDestroyOnLoad(gameObject());
  if (leaderboardStoreScore) scene()->DontDestroyOnLoad(leaderboardStoreScore.get());
  if (changeUsername) scene()->DontDestroyOnLoad(changeUsername.get());
}

bool LB_Controller::IsSetUp() const {
  return LeaderboardSettings::Current().IsSetUp();
}

void LB_Controller::StoreScore(float score, const std::string& username) {
  if (!IsSetUp()) return;
  GameObject* copy = leaderboardStoreScore
                         ? scene()->Instantiate(leaderboardStoreScore.get(), Vec3{}, 0)
                         : nullptr;
  // A missing template and a copy without the component both end up as null here; in the second
  // case the copy is destroyed below so that it does not linger in the scene.
  auto* request = copy ? copy->GetComponent<LB_StoreScore>() : nullptr;
  if (!request) {
    Log::Error("Leaderboard: the controller has no store-score template");
    if (copy) scene()->Destroy(copy);
    return;
  }
  request->StoreScore(score, username, boardID, API_KEY);
}

void LB_Controller::ReloadLeaderboard() {
  if (!IsSetUp()) return;
  auto* request = GetComponent<LB_GetAllScores>();
  if (!request) {
    Log::Error("Leaderboard: the controller's object has no LB_GetAllScores");
    return;
  }
  // Subscribed ahead of the request so the answer cannot be missed. The subscription lasts through
  // failed attempts, since those are retried without firing the event.
  LB_GetAllScores::OnFinishedDelegate.Add(this, &LB_Controller::OnRequestFinished);
  request->GetAllScores(boardID, API_KEY, day);
}

void LB_Controller::ChangeUsername(const std::string& oldName, const std::string& newName) {
  if (!IsSetUp()) return;
  GameObject* copy =
      changeUsername ? scene()->Instantiate(changeUsername.get(), Vec3{}, 0) : nullptr;
  auto* request = copy ? copy->GetComponent<LB_ChangeUsername>() : nullptr;
  if (!request) {
    Log::Error("Leaderboard: the controller has no change-user-name template");
    if (copy) scene()->Destroy(copy);
    return;
  }
  LB_ChangeUsername::OnFinishedDelegate.Add(this, &LB_Controller::OnChangeUsernameFinished);
  request->ChangeUsername(oldName, newName, API_KEY, boardID);
}

// The loop runs on after a match, so with one name at ranks 3 and 7 the result is 7. With no board
// at all the result is 0 too.
int LB_Controller::GetRankForUser(const std::string& username) const {
  int rank = 0;
  if (leaderboardEntries)
    for (const LB_Entry& e : *leaderboardEntries)
      if (e.name == username) rank = e.rank;
  return rank;
}

void LB_Controller::OnRequestFinished(const LB_Entries& entries) {
  // Stored even when it is none: a failed reload drops the old board, and GetRankForUser then
  // gives 0.
  leaderboardEntries = entries;
  LB_GetAllScores::OnFinishedDelegate.Remove(this, &LB_Controller::OnRequestFinished);
  OnUpdatedScores.Invoke(leaderboardEntries);
}

void LB_Controller::OnChangeUsernameFinished(LB_ChangeUsernameResult result,
                                             const LB_Entries& entries) {
  // A failed rename keeps the board already held, so listeners get the error code together with
  // that older list.
  if (result == LB_ChangeUsernameResult::OK) leaderboardEntries = entries;
  LB_ChangeUsername::OnFinishedDelegate.Remove(this, &LB_Controller::OnChangeUsernameFinished);
  OnUsernameChangedFinished.Invoke(result, leaderboardEntries);
}

}  // namespace sw

#pragma once
// LB_Controller: the one live leaderboard client. It keeps the last board it received and
// offers three operations, each carried out by a request component: store a score, reload the
// board, rename a user. Results reach listeners through two class-wide events. The first
// controller created stays for the rest of the run (through scene loads); any later one
// removes itself on creation.
#include <string>

#include "leaderboard/lb_records.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"

namespace sw {

class LB_Controller : public ComponentT<LB_Controller> {
 public:
  /// Template carrying an LB_StoreScore, copied for each stored score.
  Ref<GameObject> leaderboardStoreScore;
  /// Template carrying an LB_ChangeUsername, copied for each rename.
  Ref<GameObject> changeUsername;
  /// The game's key on the service, sent with every request.
  std::string API_KEY;
  /// The board's number on the service.
  int boardID = 0;
  /// The board reloads ask for: "" for the ordinary board, a day ("YYYY-MM-DD") for that day's
  /// board of verified runs.
  std::string day;
  /// The last board received: empty at first, none after a reload answered with an error.
  LB_Entries leaderboardEntries = std::vector<LB_Entry>{};

  /// The live controller (empty when there is none).
  static inline Ref<LB_Controller> instance;

  using OnAllScoresUpdated = Event<const LB_Entries&>;
  using OnUsernameChanged = Event<LB_ChangeUsernameResult, const LB_Entries&>;
  /// Fired after each reload's answer with the controller's new list (which may be none).
  static inline OnAllScoresUpdated OnUpdatedScores;
  /// Fired after each rename's answer with its result and the controller's list.
  static inline OnUsernameChanged OnUsernameChangedFinished;

  void Awake() override;
  void Start() override;

  /// Stores a score under a user name; nothing is reported back.
  void StoreScore(float score, const std::string& username);
  /// Asks the service for the whole board; OnUpdatedScores follows the answer.
  void ReloadLeaderboard();
  /// Renames a user; OnUsernameChangedFinished follows the answer.
  void ChangeUsername(const std::string& oldName, const std::string& newName);
  /// The rank of the last entry named exactly `username` (case counts); 0 when there is none.
  int GetRankForUser(const std::string& username) const;
  const LB_Entries& Entries() const { return leaderboardEntries; }
  /// Whether a web board is set up; without one no request is ever made.
  bool IsSetUp() const;

  // Handlers of the request components' events, one call for each subscription made.
  void OnRequestFinished(const LB_Entries& entries);
  void OnChangeUsernameFinished(LB_ChangeUsernameResult result, const LB_Entries& entries);
};

}  // namespace sw

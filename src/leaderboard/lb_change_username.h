#pragma once
// LB_ChangeUsername: renames a user on the service. It lives on its own object from the call
// until the service has answered, then removes that object; each answer is told to the
// class-wide OnFinishedDelegate with the service's code and, on success, the new board.
#include <string>

#include "leaderboard/lb_records.h"
#include "leaderboard/lb_request.h"
#include "platform/core/event.h"

namespace sw {

class LB_ChangeUsername : public ComponentT<LB_ChangeUsername, LB_Request> {
 public:
  static constexpr const char* kPath = "/api/v1/leaderboards/changeusername";

  using OnChangeUsernameFinishedDelegate = Event<LB_ChangeUsernameResult, const LB_Entries&>;
  /// Fired with each answer: OK and the entries, or the error code and none.
  static inline OnChangeUsernameFinishedDelegate OnFinishedDelegate;

  // The parameters of the last start, for a retry.
  std::string API_KEY;
  int m_boardid = 0;
  std::string m_old_username;
  std::string m_new_username;

  /// Posts the rename ("api_key", "board_id", "new_name", "old_name") and returns at once.
  void ChangeUsername(std::string oldName, std::string newName, std::string KEY, int boardid);

 protected:
  void Answered(const HttpRequest& reply) override;
  void Repeat() override;
  void Unanswerable() override;
  const char* Operation() const override { return "renaming a user"; }
};

}  // namespace sw

#pragma once
// LB_GetAllScores: loads the whole board. It lives on the controller's object and is used for
// every reload; each answer is told to the class-wide OnFinishedDelegate (no list after an
// error reply or a reply that cannot be read).
#include <string>

#include "leaderboard/lb_records.h"
#include "leaderboard/lb_request.h"
#include "platform/core/event.h"

namespace sw {

class LB_GetAllScores : public ComponentT<LB_GetAllScores, LB_Request> {
 public:
  static constexpr const char* kPath = "/api/v1/leaderboards/getallscores";

  using OnGetAllScoresFinishedDelegate = Event<const LB_Entries&>;
  /// Fired with each answer's entries, or none.
  static inline OnGetAllScoresFinishedDelegate OnFinishedDelegate;

  // The parameters of the last start, for a retry.
  std::string API_KEY;
  int m_boardid = 0;
  std::string m_day;

  /// Posts the request ("api_key", "board_id", and "day" for a day's board of verified runs,
  /// "YYYY-MM-DD") and returns at once.
  void GetAllScores(int boardid, std::string KEY, std::string day = "");

 protected:
  void Answered(const HttpRequest& reply) override;
  void Repeat() override;
  const char* Operation() const override { return "loading the board"; }
};

}  // namespace sw

#pragma once
// LB_StoreScore: stores one score under a user name on the service. It lives on its own
// object from the call until the service has taken the score, then removes that object; the
// caller is never told how it went.
#include <string>

#include "leaderboard/lb_request.h"

namespace sw {

class LB_StoreScore : public ComponentT<LB_StoreScore, LB_Request> {
 public:
  static constexpr const char* kPath = "/api/v1/leaderboards/storescore";

  // The parameters of the last start, for a retry.
  std::string API_KEY;
  std::string m_username;
  float m_score = 0;
  int m_boardid = 0;

  /// Posts the score ("api_key", "score", "username", "board_id") and returns at once.
  void StoreScore(float score, std::string username, int boardid, std::string KEY);

  /// The score as the form writes it: a whole number without a point or an exponent.
  static std::string ScoreText(float score);

 protected:
  void Answered(const HttpRequest& reply) override;
  void Repeat() override;
  void Unanswerable() override;
  const char* Operation() const override { return "storing a score"; }
};

}  // namespace sw

#include "leaderboard/lb_store_score.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/scene/scene.h"

namespace sw {

std::string LB_StoreScore::ScoreText(float score) {
  // Whole numbers up to 2^53 are exact in a double and read back the same from the text.
  if (std::isfinite(score) && score == std::floor(score) && std::fabs(score) < 9.0e15f)
    return std::to_string(static_cast<long long>(score));
  return fmt::format("{}", score);
}

void LB_StoreScore::StoreScore(float score, std::string username, int boardid, std::string KEY) {
  m_score = score;
  m_username = std::move(username);
  m_boardid = boardid;
  API_KEY = std::move(KEY);
  FormBody form;
  form.Add("api_key", API_KEY);
  form.Add("score", ScoreText(m_score));
  form.Add("username", m_username);
  form.Add("board_id", static_cast<long long>(m_boardid));
  StartRoutine(WaitForRequest(kPath, std::move(form)));
}

void LB_StoreScore::Answered(const HttpRequest& /*reply*/) {
  // The service's answer to a store is not read: it got the score.
  scene()->Destroy(gameObject());
}

void LB_StoreScore::Repeat() {
  StoreScore(m_score, m_username, m_boardid, API_KEY);
}

void LB_StoreScore::Unanswerable() {
  scene()->Destroy(gameObject());
}

}  // namespace sw

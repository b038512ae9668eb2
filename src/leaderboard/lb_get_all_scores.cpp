/*
 * Posts the request for a board and turns a complete reply into one call of OnFinishedDelegate,
 * with the entries or with none. Attempts that fail in transport or with an HTTP error never reach
 * Answered; the base class retries them through Repeat.
 */
#include "leaderboard/lb_get_all_scores.h"

#include "platform/http/http.h"

namespace sw {

void LB_GetAllScores::GetAllScores(int boardid, std::string KEY, std::string day) {
  // Kept before posting, because Repeat builds the next attempt from these members.
  m_boardid = boardid;
  API_KEY = std::move(KEY);
  m_day = std::move(day);
  FormBody form;
  form.Add("api_key", API_KEY);
  form.Add("board_id", static_cast<long long>(m_boardid));
  if (!m_day.empty()) form.Add("day", m_day);
  StartRoutine(WaitForRequest(kPath, std::move(form)));
}

void LB_GetAllScores::Answered(const HttpRequest& reply) {
  // A cut-off body is not parsed; the default reading is already unreadable, so it only needs its
  // reason.
  LB_ReplyReading r = reply.truncated() ? LB_ReplyReading{} : ReadReply(reply.body());
  if (reply.truncated()) r.problem = "the reply is larger than the game reads";
  if (!r.readable) {
    Warn(std::string("Leaderboard: the board's reply cannot be read: ") + r.problem, API_KEY);
    OnFinishedDelegate.Invoke(std::nullopt);
    return;
  }
  if (r.status.status.code != 0) {
    WarnErrorReply(r.status.status, API_KEY);
    OnFinishedDelegate.Invoke(std::nullopt);
    return;
  }
  OnFinishedDelegate.Invoke(r.result.entries);
}

void LB_GetAllScores::Repeat() {
  GetAllScores(m_boardid, API_KEY, m_day);
}

}  // namespace sw

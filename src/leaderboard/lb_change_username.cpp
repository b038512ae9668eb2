/*
 * Posts a rename and reports its outcome through the class-wide delegate. The parameters are
 * stored before the form is built, so that Repeat can send the same request after a failed
 * attempt. The object is removed once an answer has been handled or when no board is set up.
 */
#include "leaderboard/lb_change_username.h"

#include "platform/http/http.h"
#include "platform/scene/scene.h"

namespace sw {

void LB_ChangeUsername::ChangeUsername(std::string oldName, std::string newName, std::string KEY,
                                       int boardid) {
  m_old_username = std::move(oldName);
  m_new_username = std::move(newName);
  API_KEY = std::move(KEY);
  m_boardid = boardid;
  FormBody form;
  form.Add("api_key", API_KEY);
  form.Add("board_id", static_cast<long long>(m_boardid));
  form.Add("new_name", m_new_username);
  form.Add("old_name", m_old_username);
  StartRoutine(WaitForRequest(kPath, std::move(form)));
}

// A cut-off body is not parsed: the default reading counts as unreadable and takes the
// INVALID_REPLY path. The object is destroyed last, after the listeners have been told.
void LB_ChangeUsername::Answered(const HttpRequest& reply) {
  LB_ReplyReading r = reply.truncated() ? LB_ReplyReading{} : ReadReply(reply.body());
  if (reply.truncated()) r.problem = "the reply is larger than the game reads";
  if (!r.readable) {
    Warn(std::string("Leaderboard: the rename's reply cannot be read: ") + r.problem, API_KEY);
    OnFinishedDelegate.Invoke(LB_ChangeUsernameResult::INVALID_REPLY, std::nullopt);
  } else if (r.status.status.code != 0) {
    WarnErrorReply(r.status.status, API_KEY);
    // The code passes through as a number: -12 arrives as USER_NOT_FOUND, and a code without a
    // name, say -7, stays -7.
    OnFinishedDelegate.Invoke(static_cast<LB_ChangeUsernameResult>(r.status.status.code),
                              std::nullopt);
  } else {
    OnFinishedDelegate.Invoke(LB_ChangeUsernameResult::OK, r.result.entries);
  }
  scene()->Destroy(gameObject());
}

void LB_ChangeUsername::Repeat() {
  ChangeUsername(m_old_username, m_new_username, API_KEY, m_boardid);
}

void LB_ChangeUsername::Unanswerable() {
  scene()->Destroy(gameObject());
}

}  // namespace sw

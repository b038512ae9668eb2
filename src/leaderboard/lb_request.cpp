/*
 * Runs the exchange the request components share: post the form, poll once a frame, then hand the
 * reply to Answered or log the failure and queue another attempt. Queue calls Repeat, which begins
 * a new WaitForRequest, so retries form a chain of routines with no upper limit. `failing_`
 * carries over from one attempt to the next.
 */
#include "leaderboard/lb_request.h"

#include "leaderboard/lb_log_text.h"
#include "leaderboard/lb_records.h"
#include "leaderboard/leaderboard_settings.h"
#include "platform/http/http.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace sw {
namespace {

// Two passes, because the key a request was started with may differ from the one in the current
// settings.
std::string Redacted(std::string text, const std::string& key) {
  text = LeaderboardSettings::Current().Redact(std::move(text));
  LeaderboardSettings with_key;
  with_key.api_key = key;
  return with_key.Redact(std::move(text));
}

}  // namespace

void LB_Request::Awake() {
  scene()->DontDestroyOnLoad(gameObject());
}

void LB_Request::Warn(const std::string& message, const std::string& key) const {
  // Redaction comes first: escaping or cutting could alter the key's text, and it would then no
  // longer be found.
  Log::Warning(LoggedText(Redacted(message, key)));
}

void LB_Request::WarnErrorReply(const Status& status, const std::string& key) const {
  if (status.msg.empty())
    Warn("Leaderboard: the service answered with code " + std::to_string(status.code), key);
  else
    Warn(status.msg, key);
}

// Path and form are taken by value because the routine goes on after its caller has returned, when
// references could dangle.
Routine LB_Request::WaitForRequest(std::string path, FormBody form, bool multipart) {
  // A copy: the settings may be replaced while the exchange is in flight.
  const LeaderboardSettings settings = LeaderboardSettings::Current();
  if (!settings.IsSetUp()) {
    Unanswerable();
    co_return;
  }
  // Picked out of the form only to keep it out of the failure message below.
  std::string key;
  for (const auto& [name, value] : form.fields())
    if (name == "api_key") key = value;
  HttpOptions options;
  options.extra_ca_file = settings.ca_file;
  options.timeout_seconds = settings.timeout_seconds;
  options.multipart = multipart;
  std::unique_ptr<HttpRequest> request = Http::PostForm(settings.url + path, form, options);
  while (!request->done()) co_await NextFrame{};

  const bool transport = request->transportFailed();
  // Only transport failures and HTTP errors are retried. An error code inside an ordinary reply
  // goes to Answered and ends the request.
  if (transport || request->status() >= 400) {
    // Logs the first failure of a streak only; the flag is cleared when an attempt gets through,
    // so a later streak is logged again.
    if (!failing_) {
      std::string why =
          transport ? request->error() : "HTTP status " + std::to_string(request->status());
      Log::Info(LoggedText(Redacted(std::string("Leaderboard: ") + Operation() +
                                        " did not get through (" + why + "); trying again every 5 s",
                                    key)));
      failing_ = true;
    }
    Failed();
    StartRoutine(Queue());
    co_return;
  }
  if (failing_) {
    Log::Info(std::string("Leaderboard: ") + Operation() + " got through");
    failing_ = false;
  }
  Answered(*request);
}

Routine LB_Request::Queue() {
  co_await WaitForSeconds{kRetryDelay};
  Repeat();
}

}  // namespace sw

/*
 * Hands a daily run to the service in two phases, which run_ tells apart: while it is zero, Repeat
 * posts the recording; once the service has given the run a number, Repeat asks how it stands.
 * SendDailyRun tries to write a copy to disk before it spawns the submission, and
 * SendKeptDailyRuns spawns one from each usable copy. Answered moves a submission to the second
 * phase, deletes the copy at the first answer and destroys the object at the end. Submissions
 * share pending_sends, but only those with shows_status write the session's status.
 */
#include "leaderboard/lb_submit_run.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "leaderboard/leaderboard_settings.h"
#include "platform/crypto/openssl_primitives.h"
#include "platform/files/files.h"
#include "platform/http/form_body.h"
#include "platform/http/http.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

DailyRunStatus status_now;
std::optional<std::string> send_request;
// Goes up in Submit and down at the first answer or in Unanswerable, in each case only while run_
// is 0, so retries through Repeat do not count a submission twice.
int pending_sends = 0;

// The service's answers that say the run will never count, as opposed to "try again".
constexpr int kSubmittedBefore = -42;
// Seconds between questions about a run being checked, and how many are asked at most.
constexpr float kAskEvery = 3;
// With three seconds before each question, 400 of them span at least 20 minutes.
constexpr int kMostQuestions = 400;

fs::path KeptFolder() { return files::DataFolder() / "board_runs"; }

// Keeps the newest runs, removing the oldest beyond the bound.
void PruneKept() {
  std::error_code ec;
  std::vector<fs::directory_entry> files;
  for (const auto& e : fs::directory_iterator(KeptFolder(), ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".json") files.push_back(e);
  // Newest first. A time that cannot be read comes back as the smallest value, so such a file
  // sorts as the oldest.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    std::error_code ignored;
    return a.last_write_time(ignored) > b.last_write_time(ignored);
  });
  // With seven files and a bound of five, indexes 5 and 6 go.
  for (std::size_t i = kKeptDailyRuns; i < files.size(); ++i) files::DeleteFile(files[i].path());
}

// The fields must be set before Submit, which builds the form from them at once. Key and board
// come from the current settings, not from a kept copy, and an empty `kept` means there is no file
// to delete.
void Spawn(Scene& scene, const std::string& name, int wave, double seconds, std::string recording,
           std::string kept, bool shows_status) {
  const LeaderboardSettings& settings = LeaderboardSettings::Current();
  GameObject* g = scene.CreateObject("DailyRunSubmission");
  auto* submit = g->AddComponent<LB_SubmitRun>();
  submit->API_KEY = settings.api_key;
  submit->boardID = settings.board_id;
  submit->username = name;
  submit->wave = wave;
  submit->seconds = seconds;
  submit->recording = std::move(recording);
  submit->kept_file = std::move(kept);
  submit->shows_status = shows_status;
  submit->Submit();
}

}  // namespace

const DailyRunStatus& CurrentDailyRunStatus() { return status_now; }
void SetDailyRunStatus(DailyRunStatus status) { status_now = std::move(status); }

void RequestDailyRunSend(std::string name) { send_request = std::move(name); }
std::optional<std::string> TakeDailyRunSendRequest() {
  auto r = std::move(send_request);
  // A moved-from optional still holds a value, so without the reset the next call would report a
  // request again.
  send_request.reset();
  return r;
}

bool DailyRunSendPending() { return pending_sends > 0; }

void SendDailyRun(Scene& scene, const std::string& name, int wave, double seconds,
                  std::string recording) {
  if (!LeaderboardSettings::Current().IsSetUp()) return;
  // Kept first: a session that ends before the service answers hands it in next time.
  std::string kept;
  if (files::CreateFolder(KeptFolder())) {
    // The recording is raw bytes while JSON text has to be valid UTF-8, so the copy stores it as
    // Base64.
    const std::vector<uint8_t> raw(recording.begin(), recording.end());
    const json copy = {{"name", name},
                       {"wave", wave},
                       {"seconds", seconds},
                       {"recording", crypto::Base64Encode(raw)}};
    const fs::path file =
        KeptFolder() / ("run-" +
                        // The clock's count is 128 bits wide with some standard libraries.
                        std::to_string(static_cast<long long>(
                            fs::file_time_type::clock::now().time_since_epoch().count())) +
                        ".json");
    std::string error;
    if (files::WriteFileAtomic(file, copy.dump(), &error))
      kept = file.string();
    else
      Log::Warning("Leaderboard: the day's run could not be kept for a later try: " + error);
    PruneKept();
  }
  // The recording is moved away here, so the copy has to be written before this call.
  Spawn(scene, name, wave, seconds, std::move(recording), std::move(kept), true);
}

// Takes the copies it finds without checking for submissions under way, so a call after
// SendDailyRun can hand the same run in twice.
void SendKeptDailyRuns(Scene& scene) {
  if (!LeaderboardSettings::Current().IsSetUp()) return;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(KeptFolder(), ec)) {
    if (!e.is_regular_file(ec) || e.path().extension() != ".json") continue;
    std::string text;
    if (!files::ReadFile(e.path(), text)) continue;
    // With exceptions off, broken text parses to a value that is not an object; `bytes` is then
    // empty, and the check below stops before it looks up a field.
    const json copy = json::parse(text, nullptr, false);
    const auto bytes = copy.is_object() && copy["recording"].is_string()
                           ? crypto::Base64Decode(copy["recording"].get<std::string>())
                           : std::nullopt;
    if (!bytes || !copy["name"].is_string() || !copy["wave"].is_number_integer() ||
        !copy["seconds"].is_number()) {
      // Nothing a later try could send: it goes, with a line saying so.
      Log::Warning("Leaderboard: a kept run cannot be read and is removed: " + e.path().string());
      files::DeleteFile(e.path());
      continue;
    }
    Spawn(scene, copy["name"].get<std::string>(), copy["wave"].get<int>(),
          copy["seconds"].get<double>(), std::string(bytes->begin(), bytes->end()),
          e.path().string(), false);
  }
}

void LB_SubmitRun::Show(DailyRunStatus status) {
  if (shows_status) SetDailyRunStatus(std::move(status));
}

void LB_SubmitRun::Submit() {
  if (run_ == 0) {
    ++pending_sends;
    Show({DailyRunStatus::State::Sending, 0, ""});
  }
  Repeat();
}

void LB_SubmitRun::Repeat() {
  FormBody form;
  form.Add("api_key", API_KEY);
  form.Add("board_id", static_cast<long long>(boardID));
  if (run_ == 0) {
    const std::vector<uint8_t> raw(recording.begin(), recording.end());
    form.Add("username", username);
    form.Add("score", static_cast<long long>(wave));
    form.Add("seconds", std::to_string(seconds));
    form.Add("recording", crypto::Base64Encode(raw));
    StartRoutine(WaitForRequest(kPath, std::move(form), true));
  } else {
    form.Add("run", run_);
    StartRoutine(WaitForRequest(kStatusPath, std::move(form)));
  }
}

// The copy on disk is left alone, so SendKeptDailyRuns can still find it.
void LB_SubmitRun::Unanswerable() {
  if (run_ == 0) --pending_sends;
  scene()->Destroy(gameObject());
}

void LB_SubmitRun::Failed() {
  // Kept on disk meanwhile; the same run is handed in again, now or at a later start.
  if (run_ == 0) Show({DailyRunStatus::State::Kept, 0, ""});
}

Routine LB_SubmitRun::AskAgainLater() {
  // Real time: the game-over screen, where the answer is shown, stops game time.
  co_await WaitForSecondsRealtime{kAskEvery};
  Repeat();
}

void LB_SubmitRun::Answered(const HttpRequest& reply) {
  const json answer = json::parse(reply.body(), nullptr, false);
  // A body that is not a JSON object counts as -1000 with no message, which the first phase treats
  // as a refusal.
  const int code = answer.is_object() ? answer["status"].value("code", -1000) : -1000;
  const std::string msg = answer.is_object() ? answer["status"].value("msg", "") : "";
  if (run_ == 0) {
    // Taken, refused or known already: the service has it either way, and the copy goes.
    --pending_sends;
    if (!kept_file.empty()) files::DeleteFile(kept_file);
    if (code == 0 && answer["run"].is_object() && answer["run"]["id"].is_number_integer()) {
      // From here Repeat asks for the status, and neither a later answer nor Unanswerable lowers
      // pending_sends again.
      run_ = answer["run"]["id"].get<long long>();
      recording.clear();
      Show({DailyRunStatus::State::Sent, 0, ""});
      StartRoutine(AskAgainLater());
      return;
    }
    if (code == kSubmittedBefore)
      Show({DailyRunStatus::State::Sent, 0, ""});
    else
      Show({DailyRunStatus::State::Refused, 0, msg.empty() ? "no reason given" : msg});
    if (code != kSubmittedBefore)
      Warn("Leaderboard: the day's run was refused: " + msg, API_KEY);
    scene()->Destroy(gameObject());
    return;
  }
  const json run = answer.is_object() ? answer["run"] : json();
  const std::string state = run.is_object() ? run.value("state", "") : "";
  if (state == "verified") {
    Show({DailyRunStatus::State::Verified, run.value("wave", 0), ""});
  } else if (state == "refused") {
    Show({DailyRunStatus::State::Refused, 0, run.value("reason", std::string("no reason given"))});
  } else if (code == 0 && ++asked_ < kMostQuestions) {
    Show({state == "checking" ? DailyRunStatus::State::Checking : DailyRunStatus::State::Sent, 0,
          ""});
    StartRoutine(AskAgainLater());
    return;
  }
  // Reached on a verdict, on a non-zero code or at the 400th undecided answer; in the last two
  // cases the status shown stays as it was.
  scene()->Destroy(gameObject());
}

}  // namespace sw

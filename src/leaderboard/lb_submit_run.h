#pragma once
// LB_SubmitRun: hands the day's run to the web board with its recording, so the service can
// replay it before it counts, then asks where it stands until the service has decided. It
// lives on its own object (kept through scene loads) from the hand-in until the verdict. Until
// the service has taken the run, a copy waits in the data folder's board_runs/ (the newest few
// kept), and a later start of the game hands it in again; a failed exchange is tried again as
// every request is. The game-over screen shows where the run stands (DailyRunStatus).
#include <optional>
#include <string>

#include "leaderboard/lb_request.h"

namespace sw {

class Scene;

/// Where the day's run of this session stands with the web board.
struct DailyRunStatus {
  enum class State { None, Sending, Sent, Checking, Verified, Refused, Kept };
  State state = State::None;
  /// The wave the service verified.
  int wave = 0;
  /// Why it was refused, as the service says it.
  std::string reason;
  bool operator==(const DailyRunStatus&) const = default;
};

/// The status of the last run handed in this session.
const DailyRunStatus& CurrentDailyRunStatus();
void SetDailyRunStatus(DailyRunStatus status);

/// The game-over screen asks for the day's run to go to the web board under `name`; the
/// program, which holds the recording, carries it out.
void RequestDailyRunSend(std::string name);
std::optional<std::string> TakeDailyRunSendRequest();

/// Runs kept for a later try at most (the newest stay).
inline constexpr int kKeptDailyRuns = 5;

class LB_SubmitRun : public ComponentT<LB_SubmitRun, LB_Request> {
 public:
  static constexpr const char* kPath = "/api/v1/leaderboards/submitrun";
  static constexpr const char* kStatusPath = "/api/v1/leaderboards/runstatus";

  std::string API_KEY;
  int boardID = 0;
  std::string username;
  int wave = 0;
  double seconds = 0;
  std::string recording;
  /// The copy kept until the service has taken the run.
  std::string kept_file;
  /// Whether this session's status follows this run (a run kept from before does not).
  bool shows_status = true;

  /// Hands the run in and returns at once.
  void Submit();

 protected:
  void Answered(const HttpRequest& reply) override;
  void Repeat() override;
  void Unanswerable() override;
  void Failed() override;
  const char* Operation() const override { return "handing in the day's run"; }

 private:
  Routine AskAgainLater();
  void Show(DailyRunStatus status);
  long long run_ = 0;  // the service's number once it has taken the run
  int asked_ = 0;
};

/// Hands the day's run in under `name`, keeping a copy until the service has taken it.
void SendDailyRun(Scene& scene, const std::string& name, int wave, double seconds,
                  std::string recording);
/// Hands in again the runs kept from earlier sessions.
void SendKeptDailyRuns(Scene& scene);
/// Whether a hand-in is still waiting for the service to take it.
bool DailyRunSendPending();

}  // namespace sw

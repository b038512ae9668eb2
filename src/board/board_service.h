#pragma once
// BoardService: the leaderboard protocol, apart from any socket. It takes the three form posts
// of the game's client and answers each with a JSON object: "status" with "code" and "msg",
// and for get-all-scores and a successful rename "entries" with "rank", "name" and "points".
//
// Answers the client can cause with what a player typed (a name too long, a rename onto a
// taken name) and answers about the key come with HTTP 200 and a code, so the client takes
// them as answers; the client tries again after an HTTP error, which is what the service wants
// when it is overloaded (429) or its database is down (503), and what never happens for the
// game's own requests otherwise (404, 405, 411, 413, 415).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "board/board_limits.h"
#include "board/board_store.h"
#include "board/rate_limiter.h"
#include "board/run_verifier.h"

namespace sw::board {

/// The paths of the three operations.
inline constexpr const char* kStorePath = "/api/v1/leaderboards/storescore";
inline constexpr const char* kAllScoresPath = "/api/v1/leaderboards/getallscores";
inline constexpr const char* kRenamePath = "/api/v1/leaderboards/changeusername";
/// The day's run with its recording, to be replayed before it counts; where it stands; and
/// (GET, by the entry's "run") the recording of a verified run.
inline constexpr const char* kSubmitRunPath = "/api/v1/leaderboards/submitrun";
inline constexpr const char* kRunStatusPath = "/api/v1/leaderboards/runstatus";
inline constexpr const char* kRunRecordingPrefix = "/api/v1/leaderboards/runs/";
/// A day's run records a few hundred KB; a recording past this is refused unread.
inline constexpr std::size_t kMaxRunRecordingBytes = std::size_t{2} << 20;
/// A submitted run's form: the recording in Base64, URL-encoded, and its few fields.
inline constexpr std::size_t kMaxRunFormBytes = kMaxRunRecordingBytes / 3 * 4 * 3 / 2 + kMaxFormBytes;

/// The "code" of a reply's "status".
enum ReplyCode : int {
  kOk = 0,
  kUnknownKey = -1,
  kBoardNotOwned = -2,
  kBadBoardId = -3,
  kBadName = -4,
  kBadScore = -5,
  kBadForm = -6,
  kUserNotFound = -12,
  kNameTaken = -13,
  kTooManyRequests = -20,
  kFormTooLarge = -21,
  kNoSuchPath = -22,
  kMethodNotAllowed = -23,
  kNotAForm = -24,
  kUnreadableRequest = -25,
  kStorageUnavailable = -30,
  kOtherBuild = -40,
  kOtherDay = -41,
  kRunSubmittedBefore = -42,
  kNotVerifying = -43,
  kBadRecording = -44,
  kRecordingTooLarge = -45,
  kNoSuchRun = -46,
};

/// One answer, with what the service's log may say about it.
struct ServiceReply {
  int http_status = 200;
  int code = kOk;
  /// The body: JSON, or a recording.
  std::string body;
  std::string content_type = "application/json";
  /// Seconds a client should wait before trying again (429 and 503 only).
  int retry_after = 0;
  /// The request's body was not read, so the connection cannot carry another request.
  bool close = false;
  /// For the log: the board named by a request whose key owns it.
  std::optional<int> board;
  /// For the log: what went wrong beyond "msg" (a database's error), never sent.
  std::string detail;
};

struct ServiceSettings {
  /// Entries in an answer with entries.
  int top = kDefaultTop;
  /// Requests let through for each key and for each client address.
  RateLimit per_key{200, 400};
  RateLimit per_address{10, 30};
  /// The builds that verify the day's runs; none refuses every run handed in.
  const RunVerifier* verifier = nullptr;
  /// Called when a run joins the queue (to wake whoever verifies).
  std::function<void()> run_queued;
};

class BoardService {
 public:
  BoardService(BoardStore& store, ServiceSettings settings);

  /// Checks what can be checked before a body is read; none when the request may go on, else
  /// the answer (with `close` set, since the body is left unread).
  std::optional<ServiceReply> Admit(std::string_view method, std::string_view path,
                                    std::optional<std::size_t> content_length, bool chunked,
                                    std::string_view content_encoding, const std::string& client);
  /// Answers a form post to one of the service's paths that Admit let through.
  ServiceReply Handle(std::string_view path, std::string_view content_type, std::string_view body);
  /// Answers a GET of a verified run's recording.
  ServiceReply Get(std::string_view path);

  /// An error answer: HTTP status, code and message.
  static ServiceReply Error(int http_status, int code, std::string msg);
  /// Whether `path` is one of the form posts.
  static bool IsServicePath(std::string_view path);
  /// Whether `path` names a run's recording.
  static bool IsRecordingPath(std::string_view path);

  const ServiceSettings& settings() const { return settings_; }

 private:
  ServiceReply Store(int board, const class FormFields& form);
  ServiceReply AllScores(int board, const class FormFields& form);
  ServiceReply SubmitRun(int board, const class FormFields& form);
  ServiceReply RunStatus(int board, const class FormFields& form);
  ServiceReply Rename(int board, const class FormFields& form);
  std::string EntriesReply(int board, std::string msg, const std::string* day = nullptr);

  BoardStore& store_;
  ServiceSettings settings_;
  RateLimiter per_key_;
  RateLimiter per_address_;
};

}  // namespace sw::board

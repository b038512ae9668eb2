/*
 * Turns leaderboard requests into JSON replies, or a recording's raw bytes, over a BoardStore. A
 * request passes Admit first, which judges it by its headers and the client's address. A form then
 * goes to Handle, which checks key, per-key rate and board before it passes the fields to one
 * private method per path; a recording's path goes to Get, which asks for no key. Submitted runs
 * are checked and queued here but not played. A refusal over a form's contents is sent as HTTP 200
 * with its own code in the body, and a StoreError becomes a 503.
 */
#include "board/board_service.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "board/api_key.h"
#include "board/board_fields.h"
#include "board/form_fields.h"
#include "board/run_head.h"
#include "platform/crypto/openssl_primitives.h"

namespace sw::board {
namespace {

using nlohmann::json;

// The nested braces become JSON objects because each inner pair starts with a string: code 7 and
// msg "x" give {"status":{"code":7,"msg":"x"}}.
json StatusJson(int code, const std::string& msg) {
  return {{"status", {{"code", code}, {"msg", msg}}}};
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can have.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Two digits per byte, high half first, so 0x0A gives "0a". Reading the bytes as unsigned keeps
// both table indexes within 0 to 15.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// SHA-256 as lower-case hex (the keys' hash function).
std::string Sha256Hex(std::string_view bytes) { return HashApiKey(bytes); }

// A hash no key has, compared against when a key is not found, so that a miss costs what a hit
// does.
const std::string kNoKeyHash(64, '0');

}  // namespace

// The two limiters count separately: Admit asks per_address_ with the client's address, Handle
// asks per_key_ with the id of the key it found. A form that gets as far as its key check has
// therefore been counted by address already.
BoardService::BoardService(BoardStore& store, ServiceSettings settings)
    : store_(store),
      settings_(settings),
      per_key_(settings.per_key),
      per_address_(settings.per_address) {}

// The paths that take a POST form. A new one has to be added here, or Admit answers 404, and also
// to the dispatch in Handle, whose last branch sends whatever it does not recognise to Rename.
bool BoardService::IsServicePath(std::string_view path) {
  return path == kStorePath || path == kAllScoresPath || path == kRenamePath ||
         path == kSubmitRunPath || path == kRunStatusPath;
}

// True for the prefix followed by 1 to 18 decimal digits and nothing else. Eighteen digits reach
// at most 999,999,999,999,999,999, which fits a long long, so Get can convert the number without
// overflow.
bool BoardService::IsRecordingPath(std::string_view path) {
  const std::string_view prefix = kRunRecordingPrefix;
  if (path.substr(0, prefix.size()) != prefix || path.size() == prefix.size() ||
      path.size() > prefix.size() + 18)
    return false;
  return path.substr(prefix.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

// Builds any reply that is only a status, successes included: Store uses it with kOk. The HTTP
// status and the code in the body are independent, and the code is also kept in the reply beside
// the JSON text.
ServiceReply BoardService::Error(int http_status, int code, std::string msg) {
  ServiceReply r;
  r.http_status = http_status;
  r.code = code;
  r.body = StatusJson(code, msg).dump();
  return r;
}

// Returns nothing when the request may go on, otherwise the refusal to send. Path and method are
// tested before the rate limit, so a 404 or 405 takes nothing from the address's allowance, while
// the later refusals, such as 411 or 413, do.
std::optional<ServiceReply> BoardService::Admit(std::string_view method, std::string_view path,
                                                std::optional<std::size_t> content_length,
                                                bool chunked, std::string_view content_encoding,
                                                const std::string& client) {
  std::optional<ServiceReply> r;
  const std::size_t most = path == kSubmitRunPath ? kMaxRunFormBytes : kMaxFormBytes;
  if (IsRecordingPath(path)) {
    if (method != "GET") {
      r = Error(405, kMethodNotAllowed, "a run's recording is fetched with GET");
    } else if (double wait = 0; !per_address_.Take(client, RateLimiter::Clock::now(), &wait)) {
      r = Error(429, kTooManyRequests, "too many requests from this address; try again later");
      // Rounds the wait up to whole seconds and never below 1, so 0.2 becomes 1 and 2.3 becomes 3;
      // a client told to wait 0 would come straight back.
      r->retry_after = std::max(1, static_cast<int>(std::ceil(wait)));
    } else if (content_length && *content_length > 0) {
      r = Error(400, kUnreadableRequest, "a GET has no body");
    } else {
      return std::nullopt;
    }
  } else if (!IsServicePath(path)) {
    r = Error(404, kNoSuchPath,
              "no such path: the service answers POST to /api/v1/leaderboards/storescore, "
              "getallscores and changeusername");
  } else if (method != "POST") {
    r = Error(405, kMethodNotAllowed, "only POST is answered here");
  } else if (double wait = 0; !per_address_.Take(client, RateLimiter::Clock::now(), &wait)) {
    r = Error(429, kTooManyRequests, "too many requests from this address; try again later");
    r->retry_after = std::max(1, static_cast<int>(std::ceil(wait)));
  } else if (!content_encoding.empty() && Lower(content_encoding) != "identity") {
    r = Error(415, kNotAForm, "the form must not be compressed");
  } else if (chunked || !content_length) {
    // Without a length a body would be read until the client stops sending.
    r = Error(411, kBadForm, "the form must come with a Content-Length");
  } else if (content_length && *content_length > most) {
    r = path == kSubmitRunPath
            ? Error(413, kRecordingTooLarge,
                    "the run's recording is larger than a day's run records")
            : Error(413, kFormTooLarge,
                    "the form is larger than " + std::to_string(kMaxFormBytes) + " bytes");
  }
  // A refusal here is decided without the body, which may still be on its way. Closing the
  // connection keeps those bytes from being read as the next request.
  if (r) r->close = true;
  return r;
}

// Expects a path for which IsServicePath holds, since the dispatch below does not report an
// unknown one. The checks run from cheap to costly: size, content type and form syntax come before
// the first store lookup.
ServiceReply BoardService::Handle(std::string_view path, std::string_view content_type,
                                  std::string_view body) {
  if (body.size() > (path == kSubmitRunPath ? kMaxRunFormBytes : kMaxFormBytes))
    return Error(413, kFormTooLarge,
                 "the form is larger than " + std::to_string(kMaxFormBytes) + " bytes");
  // Parameters after the semicolon are cut off and case is ignored, so
  // "Application/X-WWW-Form-Urlencoded; charset=utf-8" is accepted. Without a semicolon, find
  // gives npos and the whole text is kept.
  const std::string type = Lower(content_type.substr(0, content_type.find(';')));
  // The first test catches an empty or blank type; without it the substr below would be given npos
  // and throw.
  if (type.find_first_not_of(' ') == std::string::npos ||
      type.substr(type.find_first_not_of(' ')).rfind("application/x-www-form-urlencoded", 0) != 0)
    return Error(415, kNotAForm, "the body must be an application/x-www-form-urlencoded form");
  if (body.empty()) return Error(200, kBadForm, "the form has no fields");
  std::string why;
  auto form = FormFields::Parse(body, &why);
  if (!form) return Error(200, kBadForm, why);

  const std::string* key = form->Find("api_key");
  if (!key || key->empty()) return Error(200, kUnknownKey, "api_key is missing");
  std::optional<KeyRecord> grant;
  try {
    // The store is asked by the key's hash, so the key itself is not passed to it.
    const std::string hash = HashApiKey(*key);
    grant = store_.FindKey(hash);
    // The lookup found the hash; the comparison that decides runs in constant time.
    if (!SameKeyHash(grant ? grant->key_hash : kNoKeyHash, hash)) grant.reset();
  } catch (const StoreError& e) {
    ServiceReply r =
        Error(503, kStorageUnavailable, "the board's storage is unavailable; try again later");
    r.retry_after = 5;
    // The exception's text goes into detail only; the body carries the general message, so the
    // client does not see storage internals.
    r.detail = e.what();
    return r;
  }
  if (!grant) return Error(200, kUnknownKey, "the api_key is not known here");
  // Counted only once the key is known, under its id, so requests with unknown keys create no
  // entries in this limiter.
  if (double wait = 0;
      !per_key_.Take(std::to_string(grant->id), RateLimiter::Clock::now(), &wait)) {
    ServiceReply r =
        Error(429, kTooManyRequests, "too many requests for this key; try again later");
    r.retry_after = std::max(1, static_cast<int>(std::ceil(wait)));
    return r;
  }

  const std::string* board_text = form->Find("board_id");
  if (!board_text) return Error(200, kBadBoardId, "board_id is missing");
  Checked<int> board = CheckBoardId(*board_text);
  if (!board) return Error(200, kBadBoardId, board.reason);
  // A key belongs to one board. The form must still name the board, and a mismatch is refused
  // before any store call for that board.
  if (*board.value != grant->board_id)
    return Error(200, kBoardNotOwned,
                 "this api_key is not for board " + std::to_string(*board.value));

  ServiceReply reply;
  // The methods called here let StoreError pass through, so this one handler covers their reads
  // and writes alike.
  try {
    if (path == kStorePath)
      reply = Store(*board.value, *form);
    else if (path == kAllScoresPath)
      reply = AllScores(*board.value, *form);
    else if (path == kSubmitRunPath)
      reply = SubmitRun(*board.value, *form);
    else if (path == kRunStatusPath)
      reply = RunStatus(*board.value, *form);
    else
      reply = Rename(*board.value, *form);
  } catch (const StoreError& e) {
    reply = Error(503, kStorageUnavailable, "the board's storage is unavailable; try again later");
    reply.retry_after = 5;
    reply.detail = e.what();
  }
  // Set for successes and failures once the board is checked; replies returned earlier leave the
  // field at its default.
  reply.board = *board.value;
  return reply;
}

ServiceReply BoardService::Store(int board, const FormFields& form) {
  const std::string* name_text = form.Find("username");
  const std::string* score_text = form.Find("score");
  if (!name_text) return Error(200, kBadName, "username is missing");
  if (!score_text) return Error(200, kBadScore, "score is missing");
  Checked<std::string> name = CheckName(*name_text, "username");
  if (!name) return Error(200, kBadName, name.reason);
  Checked<long long> points = CheckScore(*score_text);
  if (!points) return Error(200, kBadScore, points.reason);
  // All three outcomes answer kOk: a score that does not beat the stored one is no error, and only
  // the message tells the client which case it was.
  switch (store_.StoreScore(board, *name.value, *points.value)) {
    case StoreOutcome::Added:
      return Error(200, kOk, "stored");
    case StoreOutcome::Raised:
      return Error(200, kOk, "stored: a new best for this name");
    case StoreOutcome::Kept:
      break;
  }
  return Error(200, kOk, "kept: the board has a score at least as high for this name");
}

std::string BoardService::EntriesReply(int board, std::string msg, const std::string* day) {
  // Written out directly: a thousand entries as JSON objects would cost most of the answer.
  // Names go through the JSON writer, which escapes them.
  const std::vector<Entry> entries =
      day ? store_.DayTop(board, *day, settings_.top) : store_.Top(board, settings_.top);
  std::string out = R"({"entries":[)";
  // 64 bytes per entry is only an estimate to save reallocations; longer entries make the string
  // grow as usual.
  out.reserve(out.size() + entries.size() * 64);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (i > 0) out += ',';
    out += R"({"rank":)" + std::to_string(e.rank) + R"(,"name":)" + json(e.name).dump() +
           R"(,"points":)" + std::to_string(e.points) +
           (e.run ? R"(,"run":)" + std::to_string(e.run) : std::string()) + "}";
  }
  // Takes the inner object out of StatusJson, because the outer braces are already written by
  // hand.
  out += "],\"status\":" + StatusJson(kOk, msg)["status"].dump() + "}";
  return out;
}

ServiceReply BoardService::AllScores(int board, const FormFields& form) {
  // With a day, the answer is that day's board of verified runs.
  const std::string* day = form.Find("day");
  // The text is checked as a date before EntriesReply hands it to the store.
  if (day && !ParseDay(*day)) return Error(200, kOtherDay, "day must be a date, YYYY-MM-DD");
  ServiceReply r;
  r.body = EntriesReply(board, "ok", day);
  return r;
}

// Checks the form's fields, then the decoded recording's head, build, day and closing hash, and
// only then stores the run. The answer says "queued" with the run's id, which the client can pass
// to RunStatus to learn the result.
ServiceReply BoardService::SubmitRun(int board, const FormFields& form) {
  // Everything that can be refused is refused here, before a replay costs anything.
  if (!settings_.verifier) return Error(200, kNotVerifying, "this board does not take runs");
  const std::string* name_text = form.Find("username");
  const std::string* score_text = form.Find("score");
  const std::string* seconds_text = form.Find("seconds");
  const std::string* recording_text = form.Find("recording");
  if (!name_text) return Error(200, kBadName, "username is missing");
  Checked<std::string> name = CheckName(*name_text, "username");
  if (!name) return Error(200, kBadName, name.reason);
  if (!score_text) return Error(200, kBadScore, "score is missing");
  Checked<long long> wave = CheckScore(*score_text);
  // The cap of 1,000,000 also makes the later cast of the wave to int lossless.
  if (!wave || *wave.value > 1'000'000) return Error(200, kBadScore, "score must be a wave number");
  double seconds = -1;
  if (seconds_text) {
    char* end = nullptr;
    seconds = std::strtod(seconds_text->c_str(), &end);
    // Refuses text with no number at its start and text with anything after the number, such as
    // "12.5s". Both fall back to -1, as does a missing field, and fail the range test below.
    if (end == seconds_text->c_str() || *end != '\0') seconds = -1;
  }
  // Written as a negated range so that NaN, which strtod accepts as "nan", is refused too:
  // comparisons with NaN are false. Infinity fails the upper bound.
  if (!(seconds >= 0 && seconds < 1e7))
    return Error(200, kBadForm, "seconds must be the run's game time in seconds");
  if (!recording_text) return Error(200, kBadRecording, "the run's recording is missing");
  // The length of padded Base64 for the largest recording, tested before decoding to avoid the
  // work. It rounds up to whole groups: a limit of 4 bytes would allow (4 + 2) / 3 * 4 = 8
  // characters, which can hold up to 6 bytes, so the decoded size is tested again below.
  if (recording_text->size() > (kMaxRunRecordingBytes + 2) / 3 * 4)
    return Error(413, kRecordingTooLarge, "the run's recording is larger than a day's run records");
  const auto bytes = crypto::Base64Decode(*recording_text);
  if (!bytes) return Error(200, kBadRecording, "the run's recording is not Base64");
  if (bytes->size() > kMaxRunRecordingBytes)
    return Error(413, kRecordingTooLarge, "the run's recording is larger than a day's run records");
  RunSubmission run;
  run.recording.assign(bytes->begin(), bytes->end());
  std::string why;
  const std::optional<RunHead> head = ReadRunHead(run.recording, &why);
  if (!head) return Error(200, kBadRecording, why);
  if (!settings_.verifier->BuildFor(*head))
    return Error(200, kOtherBuild,
                 "the run was made by a game build this board does not verify (Spellwave " +
                     head->game_version + ", other data files or recording format)");
  // Today's runs; yesterday's too in the first hours of today, for a run begun before midnight.
  double into_today = 0;
  const int64_t today = TodayUtc(&into_today);
  // Days are whole numbers, so today - 1 is yesterday. At 05:00 UTC, 18,000 seconds into the day,
  // yesterday's run is still taken; from 06:00, at 21,600, it is not.
  if (!(head->utc_day == today || (head->utc_day == today - 1 && into_today < 6 * 3600)))
    return Error(200, kOtherDay, "the run is of " + DayText(head->utc_day) +
                                      "; the board takes runs of " + DayText(today));
  // The recording closes with a SHA-256 of what comes before: a damaged one is refused unplayed.
  if (run.recording.size() < 64 ||
      Sha256Hex(std::string_view(run.recording).substr(0, run.recording.size() - 32)) !=
          Hex(std::string_view(run.recording).substr(run.recording.size() - 32)))
    return Error(200, kBadRecording, "the recording is damaged or cut off");
  run.board_id = board;
  // The day comes from the recording, not from the time of submission: a run of yesterday handed
  // in at 02:00 is filed under yesterday.
  run.day = DayText(head->utc_day);
  run.name = *name.value;
  run.wave = static_cast<int>(*wave.value);
  run.seconds = seconds;
  run.data_hash = head->data_hash;
  run.recording_hash = HashApiKey(run.recording);
  // No id means the store already has this run; nothing is queued then and run_queued is not
  // called.
  const std::optional<long long> id = store_.SubmitRun(run);
  if (!id) return Error(200, kRunSubmittedBefore, "this run was handed in before");
  // Called after the store has accepted the run, so whoever is notified can already find it there.
  // The callback is optional and runs on the request's own thread.
  if (settings_.run_queued) settings_.run_queued();
  json reply = StatusJson(kOk, "queued");
  reply["run"] = {{"id", *id}, {"state", "queued"}};
  ServiceReply r;
  r.body = reply.dump();
  return r;
}

ServiceReply BoardService::RunStatus(int board, const FormFields& form) {
  const std::string* id_text = form.Find("run");
  long long id = 0;
  // Fewer than 19 digits always fit a long long, so std::stoll cannot throw here. Missing,
  // malformed or zero numbers leave id at 0, which skips the store and ends as "no such run".
  if (id_text && !id_text->empty() && id_text->size() < 19 &&
      id_text->find_first_not_of("0123456789") == std::string::npos)
    id = std::stoll(*id_text);
  const std::optional<RunRecord> run = id > 0 ? store_.FindRun(id) : std::nullopt;
  // Another board's run is as unknown here as one that never was.
  if (!run || run->board_id != board) return Error(200, kNoSuchRun, "no such run");
  json reply = StatusJson(kOk, "ok");
  reply["run"] = {{"id", run->id}, {"state", RunStateName(run->state)}, {"day", run->day}};
  // The wave appears only for a verified run and the reason only for a refused one; in other
  // states the client gets just id, state and day.
  if (run->state == RunState::Verified) reply["run"]["wave"] = run->verified_wave;
  if (run->state == RunState::Refused) reply["run"]["reason"] = run->reason;
  ServiceReply r;
  r.body = reply.dump();
  return r;
}

// Call only with a path that IsRecordingPath accepts: the conversion relies on there being 1 to 18
// digits after the prefix and would throw on anything else.
ServiceReply BoardService::Get(std::string_view path) {
  const long long id = std::stoll(std::string(path.substr(std::string_view(kRunRecordingPrefix).size())));
  std::optional<std::string> recording;
  try {
    recording = store_.VerifiedRecording(id);
  } catch (const StoreError& e) {
    ServiceReply r =
        Error(503, kStorageUnavailable, "the board's storage is unavailable; try again later");
    r.retry_after = 5;
    r.detail = e.what();
    return r;
  }
  // The store returns nothing unless it has a verified recording under this number, so the 404
  // does not tell a queued or refused run from one that never existed.
  if (!recording) return Error(404, kNoSuchRun, "no verified run with that number");
  ServiceReply r;
  r.body = std::move(*recording);
  // The body is the recording's raw bytes rather than JSON, so the reply's content type is
  // replaced.
  r.content_type = "application/octet-stream";
  return r;
}

ServiceReply BoardService::Rename(int board, const FormFields& form) {
  const std::string* old_text = form.Find("old_name");
  const std::string* new_text = form.Find("new_name");
  if (!old_text) return Error(200, kBadName, "old_name is missing");
  if (!new_text) return Error(200, kBadName, "new_name is missing");
  Checked<std::string> old_name = CheckName(*old_text, "old_name");
  if (!old_name) return Error(200, kBadName, old_name.reason);
  Checked<std::string> new_name = CheckName(*new_text, "new_name");
  if (!new_name) return Error(200, kBadName, new_name.reason);
  // Finding the old name and seeing whether the new one is free are left to the store's single
  // call, whose outcome is only translated into a reply here.
  switch (store_.Rename(board, *old_name.value, *new_name.value)) {
    case RenameOutcome::NotFound:
      return Error(200, kUserNotFound, "user not found");
    case RenameOutcome::Taken:
      return Error(200, kNameTaken, "username already taken");
    case RenameOutcome::Renamed:
      break;
  }
  ServiceReply r;
  // No day is passed, so a successful rename answers with the overall board, read after the
  // change.
  r.body = EntriesReply(board, "renamed");
  return r;
}

}  // namespace sw::board

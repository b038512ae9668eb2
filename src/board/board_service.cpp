/*
 * Turns a request into a JSON reply in two stages. Admit looks at the method, path and headers
 * alone and counts the request against the client's address; Handle then parses the form,
 * identifies the key, counts the request against that key, checks that the key belongs to the
 * named board and only then runs the operation the path selects. The order matters, because each
 * step relies on what the earlier ones established. Inside Handle a StoreError becomes a 503
 * reply, with the exception's text kept in detail.
 */
#include "board/board_service.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "board/api_key.h"
#include "board/board_fields.h"
#include "board/form_fields.h"

namespace sw::board {
namespace {

using nlohmann::json;

json StatusJson(int code, const std::string& msg) {
  return {{"status", {{"code", code}, {"msg", msg}}}};
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // bytes above 0x7F would be where char is signed.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A hash no key has, compared against when a key is not found, so that a miss costs what a hit
// does.
const std::string kNoKeyHash(64, '0');

}  // namespace

BoardService::BoardService(BoardStore& store, ServiceSettings settings)
    : store_(store),
      settings_(settings),
      per_key_(settings.per_key),
      per_address_(settings.per_address) {}

bool BoardService::IsServicePath(std::string_view path) {
  return path == kStorePath || path == kAllScoresPath || path == kRenamePath;
}

// Also builds the replies of Store that report success, as HTTP 200 with kOk, because those carry
// a status and no entries.
ServiceReply BoardService::Error(int http_status, int code, std::string msg) {
  ServiceReply r;
  r.http_status = http_status;
  r.code = code;
  r.body = StatusJson(code, msg).dump();
  return r;
}

std::optional<ServiceReply> BoardService::Admit(std::string_view method, std::string_view path,
                                                std::optional<std::size_t> content_length,
                                                bool chunked, std::string_view content_encoding,
                                                const std::string& client) {
  // The first check that fails decides the answer. A wrong path or method is refused before the
  // address limiter is asked, while a request refused for its encoding or length has already gone
  // through it.
  std::optional<ServiceReply> r;
  if (!IsServicePath(path)) {
    r = Error(404, kNoSuchPath,
              "no such path: the service answers POST to /api/v1/leaderboards/storescore, "
              "getallscores and changeusername");
  } else if (method != "POST") {
    r = Error(405, kMethodNotAllowed, "only POST is answered here");
  } else if (double wait = 0; !per_address_.Take(client, RateLimiter::Clock::now(), &wait)) {
    r = Error(429, kTooManyRequests, "too many requests from this address; try again later");
    // Rounded up to whole seconds and never below 1, so a client is not told to return too early:
    // a wait of 0.2 gives 1 and 2.3 gives 3.
    r->retry_after = std::max(1, static_cast<int>(std::ceil(wait)));
  } else if (!content_encoding.empty() && Lower(content_encoding) != "identity") {
    r = Error(415, kNotAForm, "the form must not be compressed");
  } else if (chunked || !content_length) {
    // Without a length a body would be read until the client stops sending.
    r = Error(411, kBadForm, "the form must come with a Content-Length");
  } else if (content_length && *content_length > kMaxFormBytes) {
    r = Error(413, kFormTooLarge,
              "the form is larger than " + std::to_string(kMaxFormBytes) + " bytes");
  }
  // Set once for every refusal above; bytes of an unread body would otherwise be taken for the
  // start of the connection's next request.
  if (r) r->close = true;
  return r;
}

ServiceReply BoardService::Handle(std::string_view path, std::string_view content_type,
                                  std::string_view body) {
  // Admit saw only the declared length; this applies the same limit to the bytes that arrived.
  // Exactly 4096 bytes pass and 4097 do not.
  if (body.size() > kMaxFormBytes)
    return Error(413, kFormTooLarge,
                 "the form is larger than " + std::to_string(kMaxFormBytes) + " bytes");
  // Drops parameters, so "application/x-www-form-urlencoded; charset=UTF-8" is judged by the part
  // before the semicolon. Without a semicolon find gives npos and the whole value is kept.
  const std::string type = Lower(content_type.substr(0, content_type.find(';')));
  // The test for an empty or all-space type must come first: substr with npos as its start would
  // throw. The rfind with position 0 is a prefix test, so spaces after the type do no harm.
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
    const std::string hash = HashApiKey(*key);
    grant = store_.FindKey(hash);
    // The lookup found the hash; the comparison that decides runs in constant time.
    if (!SameKeyHash(grant ? grant->key_hash : kNoKeyHash, hash)) grant.reset();
  } catch (const StoreError& e) {
    ServiceReply r =
        Error(503, kStorageUnavailable, "the board's storage is unavailable; try again later");
    r.retry_after = 5;
    r.detail = e.what();
    return r;
  }
  if (!grant) return Error(200, kUnknownKey, "the api_key is not known here");
  // Counted by the record's id, so two keys for one board have separate allowances, and an unknown
  // key has been answered before it can reach this limiter.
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
  // A key is good for one board only. A key for board 7 that names board 8 stops here, before any
  // score is read or written.
  if (*board.value != grant->board_id)
    return Error(200, kBoardNotOwned,
                 "this api_key is not for board " + std::to_string(*board.value));

  ServiceReply reply;
  try {
    // The last branch takes every path that is not one of the first two as a rename, so Handle
    // depends on Admit having turned unknown paths away.
    if (path == kStorePath)
      reply = Store(*board.value, *form);
    else if (path == kAllScoresPath)
      reply = AllScores(*board.value);
    else
      reply = Rename(*board.value, *form);
  } catch (const StoreError& e) {
    reply = Error(503, kStorageUnavailable, "the board's storage is unavailable; try again later");
    reply.retry_after = 5;
    reply.detail = e.what();
  }
  // Set after the try block so that a storage failure is logged with its board too. Earlier
  // returns leave it empty, because ownership was not yet shown.
  reply.board = *board.value;
  return reply;
}

// Both fields must be present before either is judged, and the name is judged before the score, so
// a form with both wrong reports the name. The store receives the values the checks returned, not
// the raw fields.
ServiceReply BoardService::Store(int board, const FormFields& form) {
  const std::string* name_text = form.Find("username");
  const std::string* score_text = form.Find("score");
  if (!name_text) return Error(200, kBadName, "username is missing");
  if (!score_text) return Error(200, kBadScore, "score is missing");
  Checked<std::string> name = CheckName(*name_text, "username");
  if (!name) return Error(200, kBadName, name.reason);
  Checked<long long> points = CheckScore(*score_text);
  if (!points) return Error(200, kBadScore, points.reason);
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

// Throws StoreError when the read fails; both callers leave that to the catch in Handle.
std::string BoardService::EntriesReply(int board, std::string msg) {
  // Written out directly: a thousand entries as JSON objects would cost most of the answer.
  // Names go through the JSON writer, which escapes them.
  const std::vector<Entry> entries = store_.Top(board, settings_.top);
  std::string out = R"({"entries":[)";
  // 64 bytes an entry is only an estimate to save reallocations, about 64,000 bytes for a thousand
  // entries; longer names still fit, since the string grows.
  out.reserve(out.size() + entries.size() * 64);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (i > 0) out += ',';
    // An entry comes out as {"rank":1,"name":"Ana","points":900}; dump supplies the quotes around
    // the name.
    out += R"({"rank":)" + std::to_string(e.rank) + R"(,"name":)" + json(e.name).dump() +
           R"(,"points":)" + std::to_string(e.points) + "}";
  }
  // StatusJson returns an object that already has a "status" member, so only its inner object is
  // taken. An empty board yields "entries":[].
  out += "],\"status\":" + StatusJson(kOk, msg)["status"].dump() + "}";
  return out;
}

ServiceReply BoardService::AllScores(int board) {
  ServiceReply r;
  r.body = EntriesReply(board, "ok");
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
  // Only Renamed leaves the switch; the list is then read by a second store call, so it shows the
  // new name.
  switch (store_.Rename(board, *old_name.value, *new_name.value)) {
    case RenameOutcome::NotFound:
      return Error(200, kUserNotFound, "user not found");
    case RenameOutcome::Taken:
      return Error(200, kNameTaken, "username already taken");
    case RenameOutcome::Renamed:
      break;
  }
  ServiceReply r;
  r.body = EntriesReply(board, "renamed");
  return r;
}

}  // namespace sw::board

/*
 * Covers what a store needs whichever back end it has: a gate on the schema version, the choice of
 * back end from the address, and text forms for addresses, times and run states. OpenBoardStore
 * sends an address it recognizes as neither kind through RedactDatabaseUrl before quoting it in
 * the error. The functions share no state.
 */
#include "board/board_store.h"

#include <chrono>
#include <ctime>

#include "board/postgres_board_store.h"
#include "board/sqlite_board_store.h"

namespace sw::board {

void BoardStore::RequireCurrentSchema() {
  const int version = SchemaVersion();
  // Only an exact match passes: with kSchemaVersion 2, a database without a schema (0) gets the
  // advice to migrate.
  if (version == kSchemaVersion) return;
  if (version > kSchemaVersion)
    throw StoreError("the database has schema version " + std::to_string(version) +
                     ", newer than this spellwave-board knows (" + std::to_string(kSchemaVersion) +
                     "): run a newer spellwave-board");
  throw StoreError("the database has schema version " + std::to_string(version) +
                   " and this spellwave-board needs " + std::to_string(kSchemaVersion) +
                   ": run `spellwave-board migrate` first");
}

std::unique_ptr<BoardStore> OpenBoardStore(const std::string& url) {
  if (url.rfind("sqlite:", 0) == 0) {
    std::string path = url.substr(7);
    // Only two slashes go, so "///abs/path" becomes "/abs/path" and "//board.sqlite" the relative
    // "board.sqlite".
    if (path.rfind("//", 0) == 0) path.erase(0, 2);  // sqlite:///abs/path
    if (path.empty()) throw StoreError("the database address sqlite: names no file");
    return std::make_unique<SqliteBoardStore>(path);
  }
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
    return std::make_unique<PostgresBoardStore>(url);
  throw StoreError("the database address " + RedactDatabaseUrl(url) +
                   " is neither sqlite:PATH nor postgresql://...");
}

std::string RedactDatabaseUrl(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const std::size_t start = scheme + 3;
  const std::size_t at = url.find('@', start);
  const std::size_t slash = url.find('/', start);
  std::string out = url;
  if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
    const std::size_t colon = url.find(':', start);
    if (colon != std::string::npos && colon < at)
      out = url.substr(0, colon + 1) + "***" + url.substr(at);
  }
  // A password may also come as a query parameter.
  const std::size_t q = out.find("password=");
  if (q != std::string::npos) {
    const std::size_t end = out.find('&', q);
    // 9 is the length of "password="; parameters from the next '&' on are kept.
    out = out.substr(0, q + 9) + "***" + (end == std::string::npos ? "" : out.substr(end));
  }
  return out;
}

std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // Taken from the same clock reading as the seconds, so both parts describe one moment.
  const long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  char out[40];
  std::snprintf(out, sizeof out, "%s.%03lldZ", text, ms);
  return out;
}

const char* RunStateName(RunState state) {
  switch (state) {
    case RunState::Queued:
      return "queued";
    case RunState::Checking:
      return "checking";
    case RunState::Verified:
      return "verified";
    case RunState::Refused:
      break;
  }
  // Refused arrives here through its break, as would a value outside the enum.
  return "refused";
}

}  // namespace sw::board

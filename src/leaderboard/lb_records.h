#pragma once
// The web leaderboard's records: the board's entries, the results of a rename, and the reply
// records filled from the service's JSON by member name (missing members keep their defaults).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

/// One place on the board.
struct LB_Entry {
  int rank = 0;
  std::string name;
  int points = 0;
  /// On a day's board: the service's number of the verified run behind the entry (0: none).
  long long run = 0;
  bool operator==(const LB_Entry&) const = default;
};

/// A list of entries, or none (after an error reply).
using LB_Entries = std::optional<std::vector<LB_Entry>>;

/// The outcome of a rename: the service's status code, passed on unchanged (other codes arrive
/// as their plain numbers).
enum class LB_ChangeUsernameResult : int {
  OK = 0,
  USER_NOT_FOUND = -12,
  USERNAME_ALREADY_TAKEN = -13,
  /// Not a code of the service: its reply could not be read (no JSON, cut off, wrong types).
  INVALID_REPLY = -1000,
};

/// The service's status: 0 is success, anything else an error with a message.
struct Status {
  int code = 0;
  std::string msg;
};

struct RequestStatus {
  Status status;
};

struct LeaderboardResult {
  std::vector<LB_Entry> entries;
};

/// A reply to get-all-scores or change-user-name, read as far as the reply says to read it.
struct LB_ReplyReading {
  /// False when the body is no JSON object or a member has the wrong kind of value.
  bool readable = false;
  /// Why it is not readable.
  std::string problem;
  RequestStatus status;
  /// Read only when the status code is 0.
  LeaderboardResult result;
};

/// Reads a reply body: its "status", then, when the code is 0, its "entries".
LB_ReplyReading ReadReply(std::string_view body);

}  // namespace sw

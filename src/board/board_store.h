#pragma once
// BoardStore: where boards and their keys live, behind one small interface with a back end for
// SQLite (one service on one machine) and one for PostgreSQL (several services sharing boards).
// A store keeps nothing in memory that another process could disagree with: every answer comes
// from the database, so any number of services on one database answer alike.
//
//   auto store = OpenBoardStore("sqlite:board.sqlite");   // or "postgresql://host/db"
//   store->Migrate();
//   store->StoreScore(7, "Ana", 900);
//   for (const Entry& e : store->Top(7, 1000)) ...
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sw::board {

/// The schema version this build writes and reads.
inline constexpr int kSchemaVersion = 2;

/// One place on a board, as the client reads it.
struct Entry {
  int rank = 0;
  std::string name;
  long long points = 0;
  /// The verified run behind an entry of a day's board (0 on an ordinary board).
  long long run = 0;
  bool operator==(const Entry&) const = default;
};

/// A day's run handed in with its recording, kept until it has been replayed.
struct RunSubmission {
  int board_id = 0;
  /// The UTC day the run was played ("YYYY-MM-DD").
  std::string day;
  std::string name;
  /// The wave it claims to have reached, and the game time it claims to have lasted.
  int wave = 0;
  double seconds = 0;
  /// The data files' hash the recording names: which verifier build plays it.
  std::string data_hash;
  /// SHA-256 of the recording, lower-case hex: the same recording is taken once.
  std::string recording_hash;
  std::string recording;
};

/// Where a submitted run stands.
enum class RunState { Queued, Checking, Verified, Refused };
const char* RunStateName(RunState state);

struct RunRecord {
  long long id = 0;
  int board_id = 0;
  std::string day;
  std::string name;
  int wave = 0;
  RunState state = RunState::Queued;
  /// The wave its replay reached, once verified.
  int verified_wave = 0;
  /// Why it was refused, in one line.
  std::string reason;
};

/// What the replay of a run decided.
struct RunVerdict {
  bool verified = false;
  int wave = 0;
  std::string reason;
};

/// Verifies one run, given its id and submission.
using RunCheck = std::function<RunVerdict(long long id, const RunSubmission& run)>;

/// One entry as a board keeps it (export and import), in rank order.
struct StoredEntry {
  std::string name;
  long long points = 0;
  /// When the entry reached its points (UTC, ISO 8601).
  std::string reached_at;
  bool operator==(const StoredEntry&) const = default;
};

/// An API key as stored: its hash only, never the key.
struct KeyRecord {
  long long id = 0;
  int board_id = 0;
  /// SHA-256 of the key, lower-case hex.
  std::string key_hash;
  std::string created_at;
};

/// What a store did with a score.
enum class StoreOutcome { Added, Raised, Kept };
/// What a rename did.
enum class RenameOutcome { Renamed, NotFound, Taken };

/// The database failed or cannot be reached; the message names no password.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BoardStore {
 public:
  virtual ~BoardStore() = default;

  /// The schema version of the database: 0 when it has none yet.
  virtual int SchemaVersion() = 0;
  /// Brings the schema up to kSchemaVersion, one version at a time; returns those applied.
  /// A database from a newer build is left alone (StoreError).
  virtual std::vector<int> Migrate() = 0;
  /// Throws StoreError unless the schema is exactly kSchemaVersion, saying what to do.
  void RequireCurrentSchema();

  /// The key with this hash, if any.
  virtual std::optional<KeyRecord> FindKey(const std::string& key_hash) = 0;
  /// Stores a key's hash for a board.
  virtual KeyRecord AddKey(int board_id, const std::string& key_hash) = 0;
  /// Every key, oldest first.
  virtual std::vector<KeyRecord> Keys() = 0;
  /// Removes a key; false when there is none with that id.
  virtual bool RemoveKey(long long id) = 0;

  /// Keeps the higher of the stored and the given points for (board, name). Raising the points
  /// makes this the moment the entry reached them.
  virtual StoreOutcome StoreScore(int board_id, const std::string& name, long long points) = 0;
  /// Renames an entry, keeping its points and the moment it reached them. Names compare
  /// byte for byte; an entry renamed to its own name counts as taken.
  virtual RenameOutcome Rename(int board_id, const std::string& old_name,
                               const std::string& new_name) = 0;
  /// The first `limit` places: points, highest first; on equal points whoever reached them first.
  virtual std::vector<Entry> Top(int board_id, int limit) = 0;
  /// Every entry of a board, in rank order.
  virtual std::vector<StoredEntry> All(int board_id) = 0;
  /// Number of entries on a board.
  virtual long long Count(int board_id) = 0;
  /// In one transaction: each entry stored as StoreScore would, in the given order (so equal
  /// points keep their order), keeping its reached_at, and each key not yet present.
  virtual void Import(int board_id, const std::vector<StoredEntry>& entries,
                      const std::vector<KeyRecord>& keys) = 0;

  /// Queues a run for verification; its id, or none when the same recording is there already.
  virtual std::optional<long long> SubmitRun(const RunSubmission& run) = 0;
  /// A submitted run, without its recording.
  virtual std::optional<RunRecord> FindRun(long long id) = 0;
  /// Takes the oldest queued run no one else is checking, runs `check` on it and keeps its
  /// verdict; false when there was none to take. A run whose checker died before its verdict
  /// was kept is taken again; a verdict is kept once.
  virtual bool VerifyNextRun(const RunCheck& check) = 0;
  /// Puts back in the queue the runs left checking (by a service that stopped mid-check);
  /// how many. Only for a database a single service verifies on.
  virtual int RequeueUnfinishedRuns() = 0;
  /// The day's board: each name's best verified run of `day`, highest wave first, ties to the
  /// earlier submission.
  virtual std::vector<Entry> DayTop(int board_id, const std::string& day, int limit) = 0;
  /// The recording of a verified run; none for a run that is not (or not yet) verified.
  virtual std::optional<std::string> VerifiedRecording(long long id) = 0;
};

/// Opens the store a database address names: "sqlite:PATH" or "postgresql://..." (also
/// "postgres://..."). Throws StoreError when the address is of neither kind or cannot be opened.
std::unique_ptr<BoardStore> OpenBoardStore(const std::string& url);

/// The address for messages: a password in it replaced by "***".
std::string RedactDatabaseUrl(const std::string& url);

/// Now, UTC, ISO 8601 with milliseconds ("2024-05-01T12:00:00.000Z").
std::string UtcNow();

}  // namespace sw::board

/*
 * Keeps scores, API keys and submitted runs in SQLite and holds the SQL for them. A public method
 * puts its statements in a lambda and hands it either to Write, which queues it and blocks until
 * the writer thread has finished with it, or to Read, which runs it at once on a pooled
 * connection. Results come back through variables the lambda captures by reference, errors as
 * exceptions on the caller's thread. Prepared statements are cached per connection and lent out as
 * short-lived handles. Migrate must have created the tables before the other methods,
 * SchemaVersion apart, can work.
 */
#include "board/sqlite_board_store.h"

#include <sqlite3.h>

#include <map>

namespace sw::board {
namespace {

// Each version's statements, applied in order inside one transaction.
const std::vector<std::vector<const char*>> kMigrations = {
    {
        "CREATE TABLE api_keys (id INTEGER PRIMARY KEY AUTOINCREMENT, board_id INTEGER NOT NULL, "
        "key_hash TEXT NOT NULL UNIQUE, created_at TEXT NOT NULL)",
        "CREATE TABLE scores (board_id INTEGER NOT NULL, name TEXT NOT NULL, "
        "points INTEGER NOT NULL CHECK (points >= 0), reached INTEGER NOT NULL, "
        "reached_at TEXT NOT NULL, PRIMARY KEY (board_id, name)) WITHOUT ROWID",
        "CREATE INDEX scores_by_rank ON scores (board_id, points DESC, reached)",
        // The order in which entries reached their points, shared by every board.
        "CREATE TABLE score_sequence (value INTEGER NOT NULL)",
        "INSERT INTO score_sequence (value) VALUES (0)",
    },
    {
        // Runs of the day's boards, kept from their submission through their verification.
        "CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT, board_id INTEGER NOT NULL, "
        "day TEXT NOT NULL, name TEXT NOT NULL, wave INTEGER NOT NULL, seconds REAL NOT NULL, "
        "data_hash TEXT NOT NULL, recording_hash TEXT NOT NULL UNIQUE, recording BLOB NOT NULL, "
        "state TEXT NOT NULL, verified_wave INTEGER NOT NULL DEFAULT 0, "
        "reason TEXT NOT NULL DEFAULT '', submitted_at TEXT NOT NULL, checked_at TEXT)",
        "CREATE INDEX runs_queue ON runs (state, id)",
        "CREATE INDEX runs_by_day ON runs (board_id, day, state, verified_wave DESC, id)",
    },
};

}  // namespace

// One connection and its prepared statements; used by one thread at a time.
class SqliteConnection {
 public:
  // A handle on a cached statement that the connection owns: its end makes the statement ready for
  // the next use but does not finalize it. Parameters count from 1, columns from 0.
  class Statement {
   public:
    Statement(sqlite3_stmt* s, sqlite3* db) : s_(s), db_(db) {}
    ~Statement() {
      // A SELECT left in the middle of its rows would hold its read snapshot open past the COMMIT,
      // so callers may stop after one Step only because of this reset.
      sqlite3_reset(s_);
      sqlite3_clear_bindings(s_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& Bind(int i, long long v) {
      Check(sqlite3_bind_int64(s_, i, v));
      return *this;
    }
    Statement& Bind(int i, const std::string& v) {
      // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound.
      Check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
      return *this;
    }
    // Has a name of its own because Bind with a double would compile as the integer overload and
    // store 93.5 as 93.
    Statement& BindReal(int i, double v) {
      Check(sqlite3_bind_double(s_, i, v));
      return *this;
    }
    Statement& BindBlob(int i, const std::string& v) {
      // An empty string binds as a zero-length blob, not as NULL, since data() is never null; a
      // NOT NULL column accepts it.
      Check(sqlite3_bind_blob64(s_, i, v.data(), v.size(), SQLITE_TRANSIENT));
      return *this;
    }
    /// True while there is a row to read.
    bool Step() {
      const int rc = sqlite3_step(s_);
      if (rc == SQLITE_ROW) return true;
      if (rc == SQLITE_DONE) return false;
      throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
    }
    void Run() {
      while (Step()) {
      }
    }
    long long Int(int col) { return sqlite3_column_int64(s_, col); }
    double Real(int col) { return sqlite3_column_double(s_, col); }
    std::string Blob(int col) {
      // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both read as
      // an empty string.
      const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, col));
      return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col)))
               : std::string();
    }
    std::string Text(int col) {
      // The text is fetched before its size, so that sqlite3_column_bytes counts the UTF-8 form.
      // Using that size keeps embedded zero bytes.
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
      return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col)))
               : std::string();
    }

   private:
    void Check(int rc) {
      if (rc != SQLITE_OK) throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
    }
    sqlite3_stmt* s_;
    sqlite3* db_;
  };

  explicit SqliteConnection(const std::string& path) {
    // NOMUTEX turns off SQLite's own locking of the connection, so callers must keep it to one
    // thread at a time: the writer's stays on the writer thread, a reader's is out of the pool
    // while in use.
    const int rc =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      // A failed open can still leave a handle that has to be closed, and the message belongs to
      // that handle, so it is copied first.
      std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      db_ = nullptr;
      throw StoreError("cannot open the SQLite database " + path + ": " + why);
    }
    // Waits up to 10 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 10000);
    // WAL lets readers run beside the writer; FULL syncs the log at every commit, so a
    // committed store survives a crash of the machine too.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
  }
  ~SqliteConnection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  /// Runs SQL without parameters (schema and transaction control only).
  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      // The message is allocated by SQLite; it is copied before being freed and thrown.
      std::string why = error ? error : "unknown error";
      sqlite3_free(error);
      throw StoreError("SQLite: " + why);
    }
  }
  /// A prepared statement for `sql`, made once per connection.
  Statement Prepare(const char* sql) {
    // The cache looks up the address of the text, not its characters, so `sql` must be a string
    // literal: a reused buffer would find the statement of its former content. Two live handles
    // from the same literal share one statement and would disturb each other, so one must end
    // before the next is made.
    sqlite3_stmt*& s = statements_[sql];
    // A failed prepare leaves a null entry, so the next call tries again.
    if (!s && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
      throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
    return Statement(s, db_);
  }
  // SQLite leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK, also when a
  // serious error such as a full disk makes it roll back by itself.
  bool InTransaction() const { return !sqlite3_get_autocommit(db_); }
  // Counts the rows of the latest finished INSERT, UPDATE or DELETE, so it has to be read before
  // another one runs on this connection.
  long long Changes() const { return sqlite3_changes64(db_); }
  // An INSERT that did nothing leaves the former id here; check Changes() first where a conflict
  // may be ignored.
  long long LastRowId() const { return sqlite3_last_insert_rowid(db_); }

 private:
  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> statements_;
};

namespace {

// Gives 0 for a database without the version table, and also for an empty one, where MAX yields a
// row holding NULL that reads as 0.
int ReadSchemaVersion(SqliteConnection& c) {
  auto exists = c.Prepare(
      "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'board_schema'");
  if (!exists.Step() || exists.Int(0) == 0) return 0;
  auto version = c.Prepare("SELECT MAX(version) FROM board_schema");
  return version.Step() ? static_cast<int>(version.Int(0)) : 0;
}

// Keeps the best score of a name on a board. Must run inside a write job, so that the lookup, the
// sequence step and the change stand or fall together.
StoreOutcome Store(SqliteConnection& c, int board_id, const std::string& name, long long points,
                   const std::string& reached_at) {
  // -1 stands for "no entry yet", which no stored score can be, as the table requires points >= 0.
  long long old = -1;
  {
    auto find = c.Prepare("SELECT points FROM scores WHERE board_id = ?1 AND name = ?2");
    find.Bind(1, board_id).Bind(2, name);
    if (find.Step()) old = find.Int(0);
  }
  // An equal score is kept too, so repeating 500 does not cost an entry its place among the others
  // with 500. Negative points for a new name also end here, with nothing written.
  if (old >= points) return StoreOutcome::Kept;
  long long reached = 0;
  {
    // The sequence number settles ties: if A reaches 500 at number 7 and B at number 8, A ranks
    // first. It moves only when an entry is added or raised, and a job that is rolled back gives
    // its number back.
    auto next = c.Prepare("UPDATE score_sequence SET value = value + 1 RETURNING value");
    if (!next.Step()) throw StoreError("SQLite: the score sequence is missing");
    reached = next.Int(0);
  }
  if (old < 0) {
    auto insert = c.Prepare(
        "INSERT INTO scores (board_id, name, points, reached, reached_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, board_id).Bind(2, name).Bind(3, points).Bind(4, reached).Bind(5, reached_at);
    insert.Run();
    return StoreOutcome::Added;
  }
  auto raise = c.Prepare(
      "UPDATE scores SET points = ?3, reached = ?4, reached_at = ?5 "
      "WHERE board_id = ?1 AND name = ?2");
  raise.Bind(1, board_id).Bind(2, name).Bind(3, points).Bind(4, reached).Bind(5, reached_at);
  raise.Run();
  return StoreOutcome::Raised;
}

// Relies on the column order id, board_id, key_hash, created_at; each SELECT that feeds it must
// keep to that.
KeyRecord ReadKey(SqliteConnection::Statement& s) {
  return KeyRecord{s.Int(0), static_cast<int>(s.Int(1)), s.Text(2), s.Text(3)};
}

}  // namespace

SqliteBoardStore::SqliteBoardStore(std::string path) : path_(std::move(path)) {
  // The writer connection is opened before the thread that uses it starts, so a file that cannot
  // be opened throws here with no thread to join.
  writer_ = Connect();
  writer_thread_ = std::thread([this] { WriterLoop(); });
}

SqliteBoardStore::~SqliteBoardStore() {
  {
    std::lock_guard lock(jobs_mutex_);
    stopping_ = true;
  }
  jobs_ready_.notify_all();
  // The loop empties the queue before it ends, so calls already waiting in Write still get their
  // answer.
  writer_thread_.join();
}

std::unique_ptr<SqliteConnection> SqliteBoardStore::Connect() {
  return std::make_unique<SqliteConnection>(path_);
}

// Blocks the caller until its job is done, which is why `work` may capture the caller's locals by
// reference. Calling it from inside a job would wait on the writer thread for itself and never
// return.
void SqliteBoardStore::Write(std::function<void(SqliteConnection&)> work) {
  auto job = std::make_shared<Job>();
  job->run = std::move(work);
  std::unique_lock lock(jobs_mutex_);
  if (stopping_) throw StoreError("the store is closing");
  jobs_.push_back(job);
  jobs_ready_.notify_one();
  // Each finished batch wakes every waiting caller; the predicate lets through just those whose
  // own job is done.
  jobs_done_.wait(lock, [&] { return job->done; });
  if (job->error) std::rethrow_exception(job->error);
}

void SqliteBoardStore::WriterLoop() {
  constexpr std::size_t kMostPerCommit = 512;
  for (;;) {
    std::vector<std::shared_ptr<Job>> batch;
    {
      std::unique_lock lock(jobs_mutex_);
      jobs_ready_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left to do
      // Jobs that arrive during a commit pile up and form the next batch. With 600 waiting, the
      // first commit takes 512 and the next 88.
      while (!jobs_.empty() && batch.size() < kMostPerCommit) {
        batch.push_back(std::move(jobs_.front()));
        jobs_.pop_front();
      }
    }
    std::exception_ptr batch_error;
    try {
      // IMMEDIATE takes the write lock at the start, so a job that reads before it writes cannot
      // fail halfway because another connection wrote in between.
      writer_->Exec("BEGIN IMMEDIATE");
      for (auto& job : batch) {
        // Each write is whole or not at all; the others of its commit go on either way.
        writer_->Exec("SAVEPOINT job");
        try {
          job->run(*writer_);
          writer_->Exec("RELEASE job");
        } catch (...) {
          job->error = std::current_exception();
          if (!writer_->InTransaction()) throw;  // the failure ended the whole transaction
          // ROLLBACK TO undoes the job's changes but leaves the savepoint open; the RELEASE after
          // it removes it before the next job opens its own.
          writer_->Exec("ROLLBACK TO job");
          writer_->Exec("RELEASE job");
        }
      }
      writer_->Exec("COMMIT");
    } catch (...) {
      // Covers a failed BEGIN or COMMIT and a job that ended the transaction: nothing of the batch
      // is stored, so even jobs that ran well must report the error.
      batch_error = std::current_exception();
      try {
        if (writer_->InTransaction()) writer_->Exec("ROLLBACK");
      } catch (...) {
        // The connection is past saving; the next BEGIN says so to the next writes.
      }
    }
    {
      std::lock_guard lock(jobs_mutex_);
      for (auto& job : batch) {
        // Without a batch error a job keeps its own, if it had one, while its neighbours succeed.
        // `done` is set under the mutex, which also makes the error and results visible to the
        // waiting caller.
        if (batch_error) job->error = batch_error;
        job->done = true;
      }
    }
    jobs_done_.notify_all();
  }
}

void SqliteBoardStore::Read(const std::function<void(SqliteConnection&)>& work) {
  std::unique_ptr<SqliteConnection> c;
  {
    std::lock_guard lock(readers_mutex_);
    if (!readers_.empty()) {
      c = std::move(readers_.back());
      readers_.pop_back();
    }
  }
  // The pool grows to the largest number of reads that ran at once. Opening happens outside the
  // lock, so it holds up no other reader.
  if (!c) c = Connect();
  // One snapshot for the whole read. A connection that failed goes with the exception.
  c->Exec("BEGIN");
  work(*c);
  c->Exec("COMMIT");
  std::lock_guard lock(readers_mutex_);
  readers_.push_back(std::move(c));
}

int SqliteBoardStore::SchemaVersion() {
  int version = 0;
  Read([&](SqliteConnection& c) { version = ReadSchemaVersion(c); });
  return version;
}

std::vector<int> SqliteBoardStore::Migrate() {
  std::vector<int> applied;
  // All pending versions run as one job, so a failing statement leaves the schema as it was.
  Write([&](SqliteConnection& c) {
    applied.clear();
    c.Exec("CREATE TABLE IF NOT EXISTS board_schema (version INTEGER NOT NULL)");
    const int from = ReadSchemaVersion(c);
    if (from > kSchemaVersion)
      throw StoreError("the database has schema version " + std::to_string(from) +
                       ", newer than this spellwave-board knows (" +
                       std::to_string(kSchemaVersion) + ")");
    // Version v is found at index v - 1: a file at version 1 skips the first list and starts with
    // kMigrations[1]. kSchemaVersion must therefore never exceed the number of lists.
    for (int v = from + 1; v <= kSchemaVersion; ++v) {
      for (const char* sql : kMigrations[static_cast<std::size_t>(v - 1)]) c.Exec(sql);
      // Clearing the table first leaves a single row with the current version.
      c.Prepare("DELETE FROM board_schema").Run();
      c.Prepare("INSERT INTO board_schema (version) VALUES (?1)").Bind(1, v).Run();
      applied.push_back(v);
    }
  });
  return applied;
}

std::optional<KeyRecord> SqliteBoardStore::FindKey(const std::string& key_hash) {
  std::optional<KeyRecord> key;
  Read([&](SqliteConnection& c) {
    auto s =
        c.Prepare("SELECT id, board_id, key_hash, created_at FROM api_keys WHERE key_hash = ?1");
    s.Bind(1, key_hash);
    if (s.Step()) key = ReadKey(s);
  });
  return key;
}

KeyRecord SqliteBoardStore::AddKey(int board_id, const std::string& key_hash) {
  KeyRecord key{0, board_id, key_hash, UtcNow()};
  Write([&](SqliteConnection& c) {
    // A hash that is already stored breaks the UNIQUE rule and reaches the caller as a StoreError.
    c.Prepare("INSERT INTO api_keys (board_id, key_hash, created_at) VALUES (?1, ?2, ?3)")
        .Bind(1, board_id)
        .Bind(2, key_hash)
        .Bind(3, key.created_at)
        .Run();
    // Read inside the job, as a later job's insert would replace the value.
    key.id = c.LastRowId();
  });
  return key;
}

std::vector<KeyRecord> SqliteBoardStore::Keys() {
  std::vector<KeyRecord> keys;
  Read([&](SqliteConnection& c) {
    auto s = c.Prepare("SELECT id, board_id, key_hash, created_at FROM api_keys ORDER BY id");
    while (s.Step()) keys.push_back(ReadKey(s));
  });
  return keys;
}

bool SqliteBoardStore::RemoveKey(long long id) {
  bool removed = false;
  Write([&](SqliteConnection& c) {
    c.Prepare("DELETE FROM api_keys WHERE id = ?1").Bind(1, id).Run();
    removed = c.Changes() > 0;
  });
  return removed;
}

StoreOutcome SqliteBoardStore::StoreScore(int board_id, const std::string& name, long long points) {
  StoreOutcome outcome = StoreOutcome::Kept;
  // Taken before the job is queued, so it tells when the call came; ranking among equals follows
  // the sequence number, not this time.
  const std::string now = UtcNow();
  Write([&](SqliteConnection& c) { outcome = Store(c, board_id, name, points, now); });
  return outcome;
}

RenameOutcome SqliteBoardStore::Rename(int board_id, const std::string& old_name,
                                       const std::string& new_name) {
  RenameOutcome outcome = RenameOutcome::NotFound;
  Write([&](SqliteConnection& c) {
    // The handle ends when the lambda returns, which lets the second call use the same cached
    // statement.
    auto exists = [&](const std::string& name) {
      auto s = c.Prepare("SELECT 1 FROM scores WHERE board_id = ?1 AND name = ?2");
      s.Bind(1, board_id).Bind(2, name);
      return s.Step();
    };
    // A missing old name wins over the other outcomes; renaming an existing entry to its own name
    // reports Taken. The checks and the update share one job, so no other write can take the name
    // in between.
    if (!exists(old_name)) {
      outcome = RenameOutcome::NotFound;
    } else if (old_name == new_name || exists(new_name)) {
      outcome = RenameOutcome::Taken;
    } else {
      // Points and sequence number stay untouched, so the entry keeps its rank.
      c.Prepare("UPDATE scores SET name = ?3 WHERE board_id = ?1 AND name = ?2")
          .Bind(1, board_id)
          .Bind(2, old_name)
          .Bind(3, new_name)
          .Run();
      outcome = RenameOutcome::Renamed;
    }
  });
  return outcome;
}

std::vector<Entry> SqliteBoardStore::Top(int board_id, int limit) {
  std::vector<Entry> entries;
  Read([&](SqliteConnection& c) {
    auto s = c.Prepare(
        "SELECT name, points FROM scores WHERE board_id = ?1 "
        "ORDER BY points DESC, reached ASC LIMIT ?2");
    s.Bind(1, board_id).Bind(2, limit);
    // Ranks are row positions, so equal points still get different ones: 900, 700, 700 become 1,
    // 2, 3.
    while (s.Step())
      entries.push_back(Entry{static_cast<int>(entries.size()) + 1, s.Text(0), s.Int(1)});
  });
  return entries;
}

std::vector<StoredEntry> SqliteBoardStore::All(int board_id) {
  std::vector<StoredEntry> entries;
  Read([&](SqliteConnection& c) {
    auto s = c.Prepare(
        "SELECT name, points, reached_at FROM scores WHERE board_id = ?1 "
        "ORDER BY points DESC, reached ASC");
    s.Bind(1, board_id);
    while (s.Step()) entries.push_back(StoredEntry{s.Text(0), s.Int(1), s.Text(2)});
  });
  return entries;
}

long long SqliteBoardStore::Count(int board_id) {
  long long n = 0;
  Read([&](SqliteConnection& c) {
    auto s = c.Prepare("SELECT COUNT(*) FROM scores WHERE board_id = ?1");
    s.Bind(1, board_id);
    if (s.Step()) n = s.Int(0);
  });
  return n;
}

void SqliteBoardStore::Import(int board_id, const std::vector<StoredEntry>& entries,
                              const std::vector<KeyRecord>& keys) {
  Write([&](SqliteConnection& c) {
    // Goes through Store, so a higher score already on the board stays. Entries with equal points
    // rank in the order of the list, which matches the order All returns.
    for (const StoredEntry& e : entries) Store(c, board_id, e.name, e.points, e.reached_at);
    // Keys are attached to the given board and get new ids; the board and id in the record are not
    // used. A hash already present keeps its row.
    for (const KeyRecord& k : keys)
      c.Prepare(
           "INSERT INTO api_keys (board_id, key_hash, created_at) VALUES (?1, ?2, ?3) "
           "ON CONFLICT (key_hash) DO NOTHING")
          .Bind(1, board_id)
          .Bind(2, k.key_hash)
          .Bind(3, k.created_at)
          .Run();
  });
}

namespace {

// Any other text, "queued" included, reads as Queued.
RunState ParseRunState(const std::string& text) {
  if (text == "checking") return RunState::Checking;
  if (text == "verified") return RunState::Verified;
  if (text == "refused") return RunState::Refused;
  return RunState::Queued;
}

}  // namespace

std::optional<long long> SqliteBoardStore::SubmitRun(const RunSubmission& run) {
  std::optional<long long> id;
  const std::string now = UtcNow();
  Write([&](SqliteConnection& c) {
    // The recording's hash is unique over all boards and days, so sending the same recording again
    // inserts nothing and the caller gets no id.
    auto s = c.Prepare(
        "INSERT INTO runs (board_id, day, name, wave, seconds, data_hash, recording_hash, "
        "recording, state, submitted_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'queued', ?9) "
        "ON CONFLICT (recording_hash) DO NOTHING");
    s.Bind(1, run.board_id)
        .Bind(2, run.day)
        .Bind(3, run.name)
        .Bind(4, run.wave)
        .BindReal(5, run.seconds)
        .Bind(6, run.data_hash)
        .Bind(7, run.recording_hash)
        .BindBlob(8, run.recording)
        .Bind(9, now);
    s.Run();
    if (c.Changes() > 0) id = c.LastRowId();
  });
  return id;
}

std::optional<RunRecord> SqliteBoardStore::FindRun(long long id) {
  std::optional<RunRecord> run;
  Read([&](SqliteConnection& c) {
    auto s = c.Prepare(
        "SELECT id, board_id, day, name, wave, state, verified_wave, reason FROM runs "
        "WHERE id = ?1");
    s.Bind(1, id);
    if (s.Step())
      run = RunRecord{s.Int(0),      static_cast<int>(s.Int(1)), s.Text(2),
                      s.Text(3),     static_cast<int>(s.Int(4)), ParseRunState(s.Text(5)),
                      static_cast<int>(s.Int(6)), s.Text(7)};
  });
  return run;
}

// Works in three steps: one job claims the oldest queued run, `check` runs on the caller's thread
// outside any job, and a second job records the verdict. A long replay thus never holds up other
// writes. Returns false only when nothing was queued.
bool SqliteBoardStore::VerifyNextRun(const RunCheck& check) {
  // One service verifies on SQLite: the run is marked as being checked, and a service that
  // stops before its verdict puts it back at its next start.
  std::optional<long long> id;
  RunSubmission run;
  Write([&](SqliteConnection& c) {
    auto s = c.Prepare(
        "SELECT id, board_id, day, name, wave, seconds, data_hash, recording_hash, recording "
        "FROM runs WHERE state = 'queued' ORDER BY id LIMIT 1");
    if (!s.Step()) return;
    id = s.Int(0);
    // Copies the row out, recording included, because the check needs it after the statement is
    // gone.
    run = RunSubmission{static_cast<int>(s.Int(1)), s.Text(2), s.Text(3),
                        static_cast<int>(s.Int(4)), s.Real(5), s.Text(6), s.Text(7), s.Blob(8)};
    // Marked in the same job as the SELECT, so two callers cannot claim the same run.
    c.Prepare("UPDATE runs SET state = 'checking' WHERE id = ?1").Bind(1, *id).Run();
  });
  if (!id) return false;
  RunVerdict verdict;
  try {
    verdict = check(*id, run);
  } catch (...) {
    // An exception is no verdict: the run goes back to the queue with its old id, ahead of later
    // ones, and the caller gets the exception.
    Write([&](SqliteConnection& c) {
      c.Prepare("UPDATE runs SET state = 'queued' WHERE id = ?1").Bind(1, *id).Run();
    });
    throw;
  }
  const std::string now = UtcNow();
  Write([&](SqliteConnection& c) {
    // The condition on 'checking' drops the verdict if the run was requeued meanwhile; it will
    // then be checked again. A refused run gets wave 0.
    c.Prepare(
         "UPDATE runs SET state = ?2, verified_wave = ?3, reason = ?4, checked_at = ?5 "
         "WHERE id = ?1 AND state = 'checking'")
        .Bind(1, *id)
        .Bind(2, std::string(verdict.verified ? "verified" : "refused"))
        .Bind(3, verdict.verified ? verdict.wave : 0)
        .Bind(4, verdict.reason)
        .Bind(5, now)
        .Run();
  });
  return true;
}

// Takes every run marked 'checking', so it belongs before verification starts: called during a
// check, it would requeue that run as well.
int SqliteBoardStore::RequeueUnfinishedRuns() {
  int n = 0;
  Write([&](SqliteConnection& c) {
    c.Prepare("UPDATE runs SET state = 'queued' WHERE state = 'checking'").Run();
    n = static_cast<int>(c.Changes());
  });
  return n;
}

std::vector<Entry> SqliteBoardStore::DayTop(int board_id, const std::string& day, int limit) {
  std::vector<Entry> entries;
  Read([&](SqliteConnection& c) {
    // Each name appears once, with its best run, the earlier one on equal waves. With waves 12 (id
    // 4), 15 (id 9) and 15 (id 11), run 9 gets place 1 and represents the name.
    auto s = c.Prepare(
        "SELECT id, name, verified_wave FROM (SELECT id, name, verified_wave, ROW_NUMBER() "
        "OVER (PARTITION BY name ORDER BY verified_wave DESC, id ASC) AS place FROM runs "
        "WHERE board_id = ?1 AND day = ?2 AND state = 'verified') WHERE place = 1 "
        "ORDER BY verified_wave DESC, id ASC LIMIT ?3");
    s.Bind(1, board_id).Bind(2, day).Bind(3, limit);
    // The verified wave fills the place that Top uses for points, and the run's id is passed
    // along.
    while (s.Step())
      entries.push_back(
          Entry{static_cast<int>(entries.size()) + 1, s.Text(1), s.Int(2), s.Int(0)});
  });
  return entries;
}

std::optional<std::string> SqliteBoardStore::VerifiedRecording(long long id) {
  std::optional<std::string> recording;
  Read([&](SqliteConnection& c) {
    // Queued, checking and refused runs give nothing, just like an unknown id.
    auto s = c.Prepare("SELECT recording FROM runs WHERE id = ?1 AND state = 'verified'");
    s.Bind(1, id);
    if (s.Step()) recording = s.Blob(0);
  });
  return recording;
}

}  // namespace sw::board

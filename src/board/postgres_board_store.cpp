/*
 * Runs each board operation as SQL on a pooled PostgreSQL connection. A method puts its statements
 * in a lambda and passes it to Use, which lends a connection, waits when none can be had, and
 * turns failures into StoreError; results come back through variables the lambda captures. A pqxx
 * transaction that is destroyed without commit rolls back, so a throw or an early return in a
 * lambda leaves the data unchanged. Migrate creates the tables that the other operations expect.
 * The pool's idle list and its count of places are shared between threads under one mutex, which
 * is not held while SQL runs.
 */
#include "board/postgres_board_store.h"

#include <pqxx/pqxx>

namespace sw::board {

// A connection with the statements the service runs most, prepared once.
class PostgresConnection : public pqxx::connection {
 public:
  using pqxx::connection::connection;
};

namespace {

// Entry i takes a database from version i to i + 1, so the order is fixed and new steps go at the
// end. A database that has passed an entry does not run it again, so an edit to an old entry
// reaches new databases only.
const std::vector<std::vector<const char*>> kMigrations = {
    {
        "CREATE TABLE api_keys (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
        "board_id INTEGER NOT NULL, key_hash TEXT NOT NULL UNIQUE, created_at TEXT NOT NULL)",
        // Names compare byte for byte, as the client compares them.
        "CREATE TABLE scores (board_id INTEGER NOT NULL, name TEXT COLLATE \"C\" NOT NULL, "
        "points BIGINT NOT NULL CHECK (points >= 0), reached BIGINT NOT NULL, "
        "reached_at TEXT NOT NULL, PRIMARY KEY (board_id, name))",
        "CREATE INDEX scores_by_rank ON scores (board_id, points DESC, reached)",
        // The order in which entries reached their points, shared by every board and service.
        "CREATE SEQUENCE score_sequence",
    },
    {
        // Runs of the day's boards, kept from their submission through their verification.
        "CREATE TABLE runs (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
        "board_id INTEGER NOT NULL, day TEXT NOT NULL, name TEXT COLLATE \"C\" NOT NULL, "
        "wave INTEGER NOT NULL, seconds DOUBLE PRECISION NOT NULL, data_hash TEXT NOT NULL, "
        "recording_hash TEXT NOT NULL UNIQUE, recording BYTEA NOT NULL, state TEXT NOT NULL, "
        "verified_wave INTEGER NOT NULL DEFAULT 0, reason TEXT NOT NULL DEFAULT '', "
        "submitted_at TEXT NOT NULL, checked_at TEXT)",
        "CREATE INDEX runs_queue ON runs (state, id)",
        "CREATE INDEX runs_by_day ON runs (board_id, day, state, verified_wave DESC, id)",
    },
};

// Any number: it only keeps two migrations of one database from running at once.
constexpr long long kMigrationLock = 0x5357424F415244;

// Inserts a score or raises it in one atomic statement, so two services cannot overwrite each
// other between a read and a write. With 500 stored, sending 500 or less fails the WHERE and
// returns no row, and the old `reached` stays. xmax is 0 for a freshly inserted row and nonzero
// for one that was updated. A refused score still uses up a sequence value; only the order of the
// values matters, not gaps.
constexpr const char* kStore =
    "INSERT INTO scores (board_id, name, points, reached, reached_at) "
    "VALUES ($1, $2, $3, nextval('score_sequence'), $4) "
    "ON CONFLICT (board_id, name) DO UPDATE SET points = EXCLUDED.points, "
    "reached = EXCLUDED.reached, reached_at = EXCLUDED.reached_at "
    "WHERE EXCLUDED.points > scores.points RETURNING (xmax = 0)";
// Equal points go to whoever reached them first: of two entries at 900 with reached 12 and 15, the
// one with 12 leads. The index scores_by_rank has this same order.
constexpr const char* kTop =
    "SELECT name, points FROM scores WHERE board_id = $1 "
    "ORDER BY points DESC, reached ASC LIMIT $2";
// ReadKey takes these columns by position, so their order here and in Keys must match it.
constexpr const char* kFindKey =
    "SELECT id, board_id, key_hash, created_at FROM api_keys WHERE key_hash = $1";

// Gives 0 both when the version table is missing and when it is empty. to_regclass yields NULL for
// an unknown table, where selecting from it directly would raise an error and abort the caller's
// transaction.
int ReadSchemaVersion(pqxx::transaction_base& t) {
  pqxx::result exists = t.exec("SELECT to_regclass('board_schema') IS NOT NULL");
  if (!exists[0][0].as<bool>()) return 0;
  pqxx::result v = t.exec("SELECT COALESCE(MAX(version), 0) FROM board_schema");
  return v[0][0].as<int>();
}

KeyRecord ReadKey(const pqxx::row& r) {
  return KeyRecord{r[0].as<long long>(), r[1].as<int>(), r[2].as<std::string>(),
                   r[3].as<std::string>()};
}

// Decodes what kStore returns: no row means the stored points were at least as high, true means a
// new row, false an existing row that was raised.
StoreOutcome ReadStoreOutcome(const pqxx::result& r) {
  if (r.empty()) return StoreOutcome::Kept;
  return r[0][0].as<bool>() ? StoreOutcome::Added : StoreOutcome::Raised;
}

}  // namespace

PostgresBoardStore::PostgresBoardStore(std::string url) : url_(std::move(url)) {
  auto c = Connect();
  std::lock_guard lock(mutex_);
  // open_ counts places: idle connections, lent ones and those still being made. Every change to
  // it happens under mutex_.
  ++open_;
  idle_.push_back(std::move(c));
}

// Defined here because the header only declares PostgresConnection, and destroying the unique_ptrs
// in idle_ needs the complete type.
PostgresBoardStore::~PostgresBoardStore() = default;

// Prepared statements belong to one database session, so every new connection has to prepare them
// again before it can serve the exec_prepared calls.
std::unique_ptr<PostgresConnection> PostgresBoardStore::Connect() {
  try {
    auto c = std::make_unique<PostgresConnection>(url_);
    c->prepare("store", kStore);
    c->prepare("top", kTop);
    c->prepare("find_key", kFindKey);
    return c;
  } catch (const std::exception& e) {
    throw StoreError("cannot reach the PostgreSQL database " + RedactDatabaseUrl(url_) + ": " +
                     e.what());
  }
}

// Lends `work` a connection for the length of the call and blocks while all places are taken.
// `work` should not call Use again: it would hold one place while waiting for another, and enough
// such calls at once would wait on each other forever.
void PostgresBoardStore::Use(const std::function<void(PostgresConnection&)>& work) {
  std::unique_ptr<PostgresConnection> c;
  {
    std::unique_lock lock(mutex_);
    // With 16 places, a seventeenth caller at the same time sleeps here until a Release returns a
    // connection or gives up its place.
    released_.wait(lock, [&] { return !idle_.empty() || open_ < kMostConnections; });
    if (!idle_.empty()) {
      c = std::move(idle_.back());
      idle_.pop_back();
    } else {
      // Taken before the lock is let go, so that callers arriving during the slow connect count
      // this place and the bound holds.
      ++open_;  // a place for the connection made below
    }
  }
  // However the work ends, its connection goes back, or its place does when it broke.
  struct Release {
    PostgresBoardStore& store;
    // A reference, because the connection may only be made after this object exists. Being
    // declared after `c`, Release is destroyed first and can still move the connection out.
    std::unique_ptr<PostgresConnection>& c;
    ~Release() {
      {
        std::lock_guard lock(store.mutex_);
        // Null here means that Connect threw; a closed connection stays in `c` and is destroyed
        // when Use returns. In both cases the place is free for a new connection.
        if (c && c->is_open())
          store.idle_.push_back(std::move(c));
        else
          --store.open_;
      }
      // One place came free, so one waiter is enough; the inner block has already released the
      // mutex it will need.
      store.released_.notify_one();
    }
  } release{*this, c};
  try {
    if (!c) c = Connect();
    // The transaction lives inside `work`, so it has ended before Release hands the connection to
    // the next caller.
    work(*c);
  } catch (const StoreError&) {
    // Already in its final form, such as the one Connect throws or Migrate's about a newer schema;
    // the handler below would put a second prefix on it.
    throw;
  } catch (const std::exception& e) {
    throw StoreError(std::string("PostgreSQL: ") + e.what());
  }
}

int PostgresBoardStore::SchemaVersion() {
  int version = 0;
  Use([&](PostgresConnection& c) {
    pqxx::read_transaction t(c);
    version = ReadSchemaVersion(t);
  });
  return version;
}

// Applies the missing migrations in one transaction and returns the versions it reached.
// PostgreSQL rolls back table creation like other changes, so a failing step leaves both the
// schema and its version as they were.
std::vector<int> PostgresBoardStore::Migrate() {
  std::vector<int> applied;
  Use([&](PostgresConnection& c) {
    applied.clear();
    pqxx::work t(c);
    // Comes before the version is read: a second service waits here until the first commits or
    // rolls back, then reads the version the first one left. The lock goes with the transaction
    // and needs no unlock.
    t.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
    t.exec("CREATE TABLE IF NOT EXISTS board_schema (version INTEGER NOT NULL)");
    const int from = ReadSchemaVersion(t);
    if (from > kSchemaVersion)
      throw StoreError("the database has schema version " + std::to_string(from) +
                       ", newer than this spellwave-board knows (" +
                       std::to_string(kSchemaVersion) + ")");
    // With kSchemaVersion at 2, a database at version 1 runs kMigrations[1] alone and the result
    // is {2}; one already at 2 skips the loop and gives an empty list.
    for (int v = from + 1; v <= kSchemaVersion; ++v) {
      for (const char* sql : kMigrations[static_cast<std::size_t>(v - 1)]) t.exec(sql);
      // Keeps the table at a single row, the current version.
      t.exec("DELETE FROM board_schema");
      t.exec_params("INSERT INTO board_schema (version) VALUES ($1)", v);
      applied.push_back(v);
    }
    t.commit();
  });
  return applied;
}

std::optional<KeyRecord> PostgresBoardStore::FindKey(const std::string& key_hash) {
  std::optional<KeyRecord> key;
  Use([&](PostgresConnection& c) {
    // A single read needs no transaction block around it, which spares the BEGIN and COMMIT.
    pqxx::nontransaction t(c);
    pqxx::result r = t.exec_prepared("find_key", key_hash);
    if (!r.empty()) key = ReadKey(r[0]);
  });
  return key;
}

// Returns the record as stored, with the id the database assigned. A key_hash that exists already
// breaks the UNIQUE constraint and surfaces as a StoreError.
KeyRecord PostgresBoardStore::AddKey(int board_id, const std::string& key_hash) {
  KeyRecord key{0, board_id, key_hash, UtcNow()};
  Use([&](PostgresConnection& c) {
    pqxx::work t(c);
    pqxx::result r = t.exec_params(
        "INSERT INTO api_keys (board_id, key_hash, created_at) VALUES ($1, $2, $3) RETURNING id",
        board_id, key_hash, key.created_at);
    key.id = r[0][0].as<long long>();
    t.commit();
  });
  return key;
}

std::vector<KeyRecord> PostgresBoardStore::Keys() {
  std::vector<KeyRecord> keys;
  Use([&](PostgresConnection& c) {
    pqxx::read_transaction t(c);
    for (const pqxx::row& r :
         t.exec("SELECT id, board_id, key_hash, created_at FROM api_keys ORDER BY id"))
      keys.push_back(ReadKey(r));
  });
  return keys;
}

bool PostgresBoardStore::RemoveKey(long long id) {
  bool removed = false;
  Use([&](PostgresConnection& c) {
    pqxx::work t(c);
    // No affected row means there was no such id, which is reported as false and not as an error.
    removed = t.exec_params("DELETE FROM api_keys WHERE id = $1", id).affected_rows() > 0;
    t.commit();
  });
  return removed;
}

StoreOutcome PostgresBoardStore::StoreScore(int board_id, const std::string& name,
                                            long long points) {
  StoreOutcome outcome = StoreOutcome::Kept;
  // Taken before Use, so waiting for a free connection does not move the recorded time.
  const std::string now = UtcNow();
  Use([&](PostgresConnection& c) {
    pqxx::work t(c);
    // Negative points break the table's CHECK when they would be inserted, and reach the caller as
    // a StoreError.
    outcome = ReadStoreOutcome(t.exec_prepared("store", board_id, name, points, now));
    t.commit();
  });
  return outcome;
}

RenameOutcome PostgresBoardStore::Rename(int board_id, const std::string& old_name,
                                         const std::string& new_name) {
  RenameOutcome outcome = RenameOutcome::NotFound;
  Use([&](PostgresConnection& c) {
    pqxx::work t(c);
    // An UPDATE to the same name would succeed and report Renamed, so this case is settled by a
    // lookup: an existing name counts as Taken, a missing one as NotFound.
    if (old_name == new_name) {
      pqxx::result r = t.exec_params("SELECT 1 FROM scores WHERE board_id = $1 AND name = $2",
                                     board_id, old_name);
      outcome = r.empty() ? RenameOutcome::NotFound : RenameOutcome::Taken;
      return;
    }
    // The collision is caught inside the lambda because Use would turn it into a StoreError. The
    // failed transaction is never committed and rolls back when `t` goes.
    try {
      pqxx::result r =
          t.exec_params("UPDATE scores SET name = $3 WHERE board_id = $1 AND name = $2", board_id,
                        old_name, new_name);
      outcome = r.affected_rows() == 0 ? RenameOutcome::NotFound : RenameOutcome::Renamed;
      t.commit();
    } catch (const pqxx::unique_violation&) {
      // Not found comes first: an update that found no row cannot have collided.
      outcome = RenameOutcome::Taken;
    }
  });
  return outcome;
}

std::vector<Entry> PostgresBoardStore::Top(int board_id, int limit) {
  std::vector<Entry> entries;
  Use([&](PostgresConnection& c) {
    pqxx::nontransaction t(c);
    pqxx::result r = t.exec_prepared("top", board_id, limit);
    entries.reserve(r.size());
    // The rank is the row's position, so equal points still get different ranks: 900, 900, 700
    // become 1, 2, 3.
    for (const pqxx::row& row : r)
      entries.push_back(Entry{static_cast<int>(entries.size()) + 1, row[0].as<std::string>(),
                              row[1].as<long long>()});
  });
  return entries;
}

// Lists the whole board in the order Top ranks it. Import gives out sequence values in list order,
// so passing it this list keeps ties as they stand.
std::vector<StoredEntry> PostgresBoardStore::All(int board_id) {
  std::vector<StoredEntry> entries;
  Use([&](PostgresConnection& c) {
    pqxx::read_transaction t(c);
    pqxx::result r = t.exec_params(
        "SELECT name, points, reached_at FROM scores WHERE board_id = $1 "
        "ORDER BY points DESC, reached ASC",
        board_id);
    entries.reserve(r.size());
    for (const pqxx::row& row : r)
      entries.push_back(
          StoredEntry{row[0].as<std::string>(), row[1].as<long long>(), row[2].as<std::string>()});
  });
  return entries;
}

long long PostgresBoardStore::Count(int board_id) {
  long long n = 0;
  Use([&](PostgresConnection& c) {
    pqxx::nontransaction t(c);
    // COUNT returns one row even for a board without scores, so the first field can be read
    // without a check.
    n = t.exec_params("SELECT COUNT(*) FROM scores WHERE board_id = $1", board_id)[0][0]
            .as<long long>();
  });
  return n;
}

// Merges entries and keys into the board, all or nothing. A name already there changes only when
// the imported points are higher, the same rule as kStore.
void PostgresBoardStore::Import(int board_id, const std::vector<StoredEntry>& entries,
                                const std::vector<KeyRecord>& keys) {
  Use([&](PostgresConnection& c) {
    pqxx::work t(c);
    // The order of reaching is taken from the sequence in the entries' order, so equal points
    // keep the order they had; the rows then go in with one COPY and one statement.
    std::vector<long long> reached;
    reached.reserve(entries.size());
    if (!entries.empty()) {
      // Sorting the values gives the i-th entry the i-th smallest. Other services may draw from
      // the sequence meanwhile, so three entries can get 41, 43, 44; they still rise.
      pqxx::result r =
          t.exec_params("SELECT nextval('score_sequence') FROM generate_series(1, $1) ORDER BY 1",
                        static_cast<long long>(entries.size()));
      for (const pqxx::row& row : r) reached.push_back(row[0].as<long long>());
    }
    // ON COMMIT DROP matters because the session goes back to the pool: a table left behind would
    // make the next Import on that connection fail here.
    t.exec(
        "CREATE TEMP TABLE import_rows (name TEXT COLLATE \"C\" NOT NULL, points BIGINT NOT "
        "NULL, reached BIGINT NOT NULL, reached_at TEXT NOT NULL) ON COMMIT DROP");
    {
      pqxx::stream_to rows(t, "import_rows",
                           std::vector<std::string>{"name", "points", "reached", "reached_at"});
      for (std::size_t i = 0; i < entries.size(); ++i)
        rows << std::make_tuple(entries[i].name, entries[i].points, reached[i],
                                entries[i].reached_at);
      // Ends the COPY and reports its errors; the connection can run no other statement until the
      // stream is finished.
      rows.complete();
    }
    // Names within `entries` must be distinct: PostgreSQL refuses to let one ON CONFLICT DO UPDATE
    // statement touch the same row twice, and the whole import would roll back.
    t.exec_params(
        "INSERT INTO scores (board_id, name, points, reached, reached_at) "
        "SELECT $1, name, points, reached, reached_at FROM import_rows "
        "ON CONFLICT (board_id, name) DO UPDATE SET points = EXCLUDED.points, "
        "reached = EXCLUDED.reached, reached_at = EXCLUDED.reached_at "
        "WHERE EXCLUDED.points > scores.points",
        board_id);
    // Keys go to the `board_id` of this call, not the one in their record, and get new ids. A hash
    // that is already stored stays with its present board.
    for (const KeyRecord& k : keys)
      t.exec_params(
          "INSERT INTO api_keys (board_id, key_hash, created_at) VALUES ($1, $2, $3) "
          "ON CONFLICT (key_hash) DO NOTHING",
          board_id, k.key_hash, k.created_at);
    t.commit();
  });
}

namespace {

// Recordings travel as hex text, which every client library and server version reads alike.
std::string ToHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  // The prefix marks PostgreSQL's hex input form for bytea; the bytes 0x41 0xff become \x41ff.
  std::string out = "\\x";
  out.reserve(2 + bytes.size() * 2);
  // Read as unsigned, since a negative char would give a negative index after the shift.
  for (unsigned char b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// Expects bare hex digits, as encode(..., 'hex') returns them, without the prefix ToHex writes. It
// does not validate, and a last digit without a partner is dropped.
std::string FromHex(std::string_view hex) {
  // Setting bit 0x20 folds upper case to lower, so 'F' and 'f' both give 15; "4f" becomes 4 << 4 |
  // 15 = 79.
  auto value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(value(hex[i]) << 4 | value(hex[i + 1])));
  return out;
}

// Any other text, "queued" included, reads as Queued. The statements here store only queued,
// verified and refused; FindRun works out Checking from the row lock.
RunState ParseRunState(const std::string& text) {
  if (text == "checking") return RunState::Checking;
  if (text == "verified") return RunState::Verified;
  if (text == "refused") return RunState::Refused;
  return RunState::Queued;
}

}  // namespace

// Gives no id when the same recording_hash was submitted before, on whichever board or day, since
// the hash is unique over the whole table.
std::optional<long long> PostgresBoardStore::SubmitRun(const RunSubmission& run) {
  std::optional<long long> id;
  const std::string now = UtcNow();
  Use([&](PostgresConnection& c) {
    pqxx::work t(c);
    pqxx::result r = t.exec_params(
        "INSERT INTO runs (board_id, day, name, wave, seconds, data_hash, recording_hash, "
        "recording, state, submitted_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8::bytea, "
        "'queued', $9) ON CONFLICT (recording_hash) DO NOTHING RETURNING id",
        run.board_id, run.day, run.name, run.wave, run.seconds, run.data_hash, run.recording_hash,
        ToHex(run.recording), now);
    t.commit();
    if (!r.empty()) id = r[0][0].as<long long>();
  });
  return id;
}

std::optional<RunRecord> PostgresBoardStore::FindRun(long long id) {
  std::optional<RunRecord> run;
  Use([&](PostgresConnection& c) {
    // The row lock that FOR KEY SHARE takes below is not allowed in a read-only transaction, so
    // this lookup uses a writing one.
    pqxx::work t(c);
    pqxx::result r = t.exec_params(
        "SELECT id, board_id, day, name, wave, state, verified_wave, reason FROM runs "
        "WHERE id = $1",
        id);
    if (r.empty()) return;
    const pqxx::row row = r[0];
    run = RunRecord{row[0].as<long long>(),   row[1].as<int>(),
                    row[2].as<std::string>(), row[3].as<std::string>(),
                    row[4].as<int>(),         ParseRunState(row[5].as<std::string>()),
                    row[6].as<int>(),         row[7].as<std::string>()};
    // A worker holds the row of the run it checks for as long as it checks it.
    if (run->state == RunState::Queued &&
        t.exec_params("SELECT 1 FROM runs WHERE id = $1 FOR KEY SHARE SKIP LOCKED", id).empty())
      run->state = RunState::Checking;
    t.commit();
  });
  return run;
}

// Takes the oldest queued run, has `check` judge it and stores the verdict. Returns false when
// every queued run is locked by others or there is none.
bool PostgresBoardStore::VerifyNextRun(const RunCheck& check) {
  // The run's row stays locked by this transaction while it is checked: other workers skip
  // it, and a worker that dies lets go of it with its connection, leaving the run queued.
  bool took = false;
  Use([&](PostgresConnection& c) {
    pqxx::work t(c);
    // With runs 7 and 8 queued, the first worker locks 7 and a second one, skipping it, gets 8
    // without waiting.
    pqxx::result r = t.exec(
        "SELECT id, board_id, day, name, wave, seconds, data_hash, recording_hash, "
        "encode(recording, 'hex') FROM runs WHERE state = 'queued' ORDER BY id "
        "FOR UPDATE SKIP LOCKED LIMIT 1");
    if (r.empty()) return;
    took = true;
    const pqxx::row row = r[0];
    const long long id = row[0].as<long long>();
    const RunSubmission run{row[1].as<int>(),         row[2].as<std::string>(),
                            row[3].as<std::string>(), row[4].as<int>(),
                            row[5].as<double>(),      row[6].as<std::string>(),
                            row[7].as<std::string>(), FromHex(row[8].as<std::string>())};
    // The transaction and its pooled connection stay in use for as long as the check takes. If it
    // throws, the rollback leaves the run queued and no verdict is stored.
    const RunVerdict verdict = check(id, run);
    // A refused run is stored with wave 0, whatever wave the verdict carries.
    t.exec_params(
        "UPDATE runs SET state = $2, verified_wave = $3, reason = $4, checked_at = $5 "
        "WHERE id = $1 AND state = 'queued'",
        id, verdict.verified ? "verified" : "refused", verdict.verified ? verdict.wave : 0,
        verdict.reason, UtcNow());
    t.commit();
  });
  return took;
}

int PostgresBoardStore::RequeueUnfinishedRuns() {
  // Nothing is left half-checked here: a run's lock goes with its worker's connection.
  return 0;
}

// Ranks each name once, by its best verified wave, with the earlier submission winning ties. A
// name with wave 12 (id 5), 15 (id 8) and 15 (id 9) is listed with run 8. The limit applies after
// that choice, so repeated runs do not crowd out other names.
std::vector<Entry> PostgresBoardStore::DayTop(int board_id, const std::string& day, int limit) {
  std::vector<Entry> entries;
  Use([&](PostgresConnection& c) {
    pqxx::read_transaction t(c);
    pqxx::result r = t.exec_params(
        "SELECT id, name, verified_wave FROM (SELECT id, name, verified_wave, ROW_NUMBER() "
        "OVER (PARTITION BY name ORDER BY verified_wave DESC, id ASC) AS place FROM runs "
        "WHERE board_id = $1 AND day = $2 AND state = 'verified') best WHERE place = 1 "
        "ORDER BY verified_wave DESC, id ASC LIMIT $3",
        board_id, day, limit);
    for (const pqxx::row& row : r)
      entries.push_back(Entry{static_cast<int>(entries.size()) + 1, row[1].as<std::string>(),
                              row[2].as<long long>(), row[0].as<long long>()});
  });
  return entries;
}

// An unknown id and a run that is queued or refused give the same empty result.
std::optional<std::string> PostgresBoardStore::VerifiedRecording(long long id) {
  std::optional<std::string> recording;
  Use([&](PostgresConnection& c) {
    pqxx::read_transaction t(c);
    pqxx::result r = t.exec_params(
        "SELECT encode(recording, 'hex') FROM runs WHERE id = $1 AND state = 'verified'", id);
    if (!r.empty()) recording = FromHex(r[0][0].as<std::string>());
  });
  return recording;
}

}  // namespace sw::board

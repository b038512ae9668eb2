// The board's semantics, the same on each back end.
#include <sqlite3.h>

#include "board/api_key.h"
#include "board/board_transfer.h"
#include "board_fixture.h"

namespace sw::test {
namespace {

using board::Entry;
using board::RenameOutcome;
using board::StoreOutcome;

// Runs one set of store expectations against SQLite and PostgreSQL, then checks that a board
// survives being exported as text and read into the other back end. The parameterized cases open a
// store, drive it through its public calls and mostly compare whole rankings, so rank, name and
// points are checked together. The transfer cases send data through ExportBoard, ExportText,
// ParseExport and Import. Two cases also reach around the store: one changes the schema version
// behind its back, the other searches the raw SQLite files.
class BoardStoreTest : public BackendTest {};

TEST_P(BoardStoreTest, KeepsEachNamesBestAndRanksEqualPointsByWhoReachedThemFirst) {
  auto store = Open();
  EXPECT_EQ(store->StoreScore(7, "Ana", 500), StoreOutcome::Added);
  EXPECT_EQ(store->StoreScore(7, "Bo", 700), StoreOutcome::Added);
  // Cy reaches 500 after Ana did, so the tie leaves Cy one place behind her below.
  EXPECT_EQ(store->StoreScore(7, "Cy", 500), StoreOutcome::Added);
  EXPECT_EQ(store->StoreScore(7, "Ana", 400), StoreOutcome::Kept);
  EXPECT_EQ(store->StoreScore(7, "Ana", 500), StoreOutcome::Kept);  // equal: still the first
  EXPECT_EQ(store->StoreScore(7, "Dee", 700), StoreOutcome::Added);
  EXPECT_EQ(store->StoreScore(7, "ana", 100), StoreOutcome::Added);  // case counts
  // Seven calls leave five rows, since the two Kept ones changed nothing. Ranks are not shared: Bo
  // and Dee both have 700 and stand at 1 and 2.
  EXPECT_EQ(
      store->Top(7, 10),
      (std::vector<Entry>{
          {1, "Bo", 700}, {2, "Dee", 700}, {3, "Ana", 500}, {4, "Cy", 500}, {5, "ana", 100}}));
  // Raising the points makes now the moment they were reached: after Bo and Dee.
  EXPECT_EQ(store->StoreScore(7, "Ana", 700), StoreOutcome::Raised);
  // Had the store kept the time of Ana's first score, she would lead this tie, because her 500 was
  // stored before Bo's 700.
  EXPECT_EQ(store->Top(7, 3),
            (std::vector<Entry>{{1, "Bo", 700}, {2, "Dee", 700}, {3, "Ana", 700}}));
  // Counts names, not calls: eight scores were handed in for this board by now.
  EXPECT_EQ(store->Count(7), 5);
  // Another board is another board.
  EXPECT_TRUE(store->Top(8, 10).empty());
  // One point is Added although Ana has 700 on board 7, because a name's best is kept per board.
  EXPECT_EQ(store->StoreScore(8, "Ana", 1), StoreOutcome::Added);
  EXPECT_EQ(store->Top(8, 10), (std::vector<Entry>{{1, "Ana", 1}}));
}

TEST_P(BoardStoreTest, RenameKeepsPointsAndPlaceAndRefusesWhatIsMissingOrTaken) {
  auto store = Open();
  store->StoreScore(7, "Ana", 900);
  store->StoreScore(7, "Bo", 900);
  store->StoreScore(7, "Cy", 100);
  EXPECT_EQ(store->Rename(7, "Ana", "Bo"), RenameOutcome::Taken);
  // A name counts as taken even by its own row, so renaming to itself is not a silent success.
  EXPECT_EQ(store->Rename(7, "Ana", "Ana"), RenameOutcome::Taken);
  EXPECT_EQ(store->Rename(7, "Nobody", "Bo"), RenameOutcome::NotFound);  // missing comes first
  EXPECT_EQ(store->Rename(7, "ana", "Zed"), RenameOutcome::NotFound);
  EXPECT_EQ(store->Rename(8, "Ana", "Zed"), RenameOutcome::NotFound);  // another board
  EXPECT_EQ(store->Rename(7, "Ana", "Zo\xC3\xAB"), RenameOutcome::Renamed);
  // The renamed row still stands ahead of Bo at 900, so a rename does not count as reaching the
  // points anew. The refused renames above left no trace either.
  EXPECT_EQ(store->Top(7, 10),
            (std::vector<Entry>{{1, "Zo\xC3\xAB", 900}, {2, "Bo", 900}, {3, "Cy", 100}}));
  // Added rather than Kept also shows that the 900 points went with the renamed row; a leftover
  // Ana would have beaten 50.
  EXPECT_EQ(store->StoreScore(7, "Ana", 50), StoreOutcome::Added);  // the old name is free
}

TEST_P(BoardStoreTest, SchemaIsVersionedAndMigratedOnce) {
  // Opened directly instead of through Open(), because this case needs the database as it is
  // before any migration.
  auto store = board::OpenBoardStore(db);
  EXPECT_EQ(store->SchemaVersion(), 0);
  // Caught by hand rather than with EXPECT_THROW because the message matters too: it has to tell
  // the operator which command to run.
  try {
    store->RequireCurrentSchema();
    ADD_FAILURE() << "an empty database passed";
  } catch (const board::StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("spellwave-board migrate"), std::string::npos);
  }
  EXPECT_EQ(store->Migrate(), (std::vector<int>{1, 2}));  // each version once, in order
  // A second run finds nothing to apply and says so with an empty list, so migrating again is
  // harmless.
  EXPECT_EQ(store->Migrate(), std::vector<int>{});
  EXPECT_EQ(store->SchemaVersion(), board::kSchemaVersion);
  store->RequireCurrentSchema();
  store->StoreScore(7, "Ana", 1);
  // A database a newer build has moved on is left alone.
  if (GetParam() == Backend::Sqlite) {
    sqlite3* raw = nullptr;
    // Dropping seven characters removes the "sqlite:" prefix and leaves the plain file path that
    // the SQLite library expects.
    ASSERT_EQ(sqlite3_open(db.substr(7).c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "UPDATE board_schema SET version = 99", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  } else {
    pqxx::connection c(db);
    pqxx::work t(c);
    t.exec("UPDATE board_schema SET version = 99");
    // Without the commit, pqxx rolls the update back when the transaction object goes away, and
    // the store would still see the old version.
    t.commit();
  }
  // The store was open all along and still reports 99, so the version is read from the database
  // and not remembered from the migration.
  EXPECT_EQ(store->SchemaVersion(), 99);
  // A newer version has to throw here; an empty list would look the same as being up to date.
  EXPECT_THROW(store->Migrate(), board::StoreError);
  EXPECT_THROW(store->RequireCurrentSchema(), board::StoreError);
  EXPECT_EQ(store->SchemaVersion(), 99);
}

TEST_P(BoardStoreTest, KeysAreKeptAsHashesOnly) {
  auto store = Open();
  const std::string key = board::NewApiKey();
  EXPECT_EQ(key.rfind("swb_", 0), 0u);
  EXPECT_EQ(key.size(), 4u + 43u);
  EXPECT_NE(board::NewApiKey(), key);
  // The store is handed the hash alone. The same input must hash to the same text each time, or
  // the lookup on the next line could not find it.
  const board::KeyRecord added = store->AddKey(7, board::HashApiKey(key));
  auto found = store->FindKey(board::HashApiKey(key));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, added.id);
  EXPECT_EQ(found->board_id, 7);
  EXPECT_TRUE(board::IsKeyHash(found->key_hash));
  // One extra character gives a different hash, so a near miss finds nothing.
  EXPECT_FALSE(store->FindKey(board::HashApiKey(key + "x")));
  for (const board::KeyRecord& k : store->Keys())
    EXPECT_EQ(k.key_hash.find(key), std::string::npos);
  // Only SQLite keeps its data in files that this test can open and search.
  if (GetParam() == Backend::Sqlite) {
    // Lets go of the store before its files are read. The write-ahead log is searched as well,
    // since committed pages can sit there before they reach the main file.
    store.reset();
    for (const char* suffix : {"", "-wal"}) {
      const std::string bytes = ReadText(db.substr(7) + suffix);
      // Searches for the key without its "swb_" prefix, so a copy stored without the prefix would
      // be caught too.
      EXPECT_EQ(bytes.find(key.substr(4)), std::string::npos) << suffix;
    }
    // The checks below need a store again; the schema is already in the file, so no migration
    // follows.
    store = board::OpenBoardStore(db);
  }
  EXPECT_TRUE(store->RemoveKey(added.id));
  // Removing an id that is already gone is reported as false, not thrown.
  EXPECT_FALSE(store->RemoveKey(added.id));
  EXPECT_FALSE(store->FindKey(board::HashApiKey(key)));
}

TEST_P(BoardStoreTest, ImportKeepsTheOrderOfEqualPointsAndMergesLikeStores) {
  auto store = Open();
  // These two rows are on the board before the import: Old will tie with imported rows, and Keep
  // will meet a lower score under its own name.
  store->StoreScore(3, "Old", 800);
  store->StoreScore(3, "Keep", 10);
  const std::vector<board::StoredEntry> rows = {
      {"Ana", 900, "2024-01-01T00:00:00.000Z"},
      {"B\\o \"q\" \xC3\xA9", 800, "2024-01-02T00:00:00.000Z"},  // what COPY must escape
      {"Cy", 800, "2024-01-03T00:00:00.000Z"},
      {"Keep", 5, "2024-01-04T00:00:00.000Z"},
  };
  const std::string hash = board::HashApiKey("imported key");
  store->Import(3, rows, {{0, 3, hash, "2024-01-01T00:00:00.000Z"}});
  // The repeated key must neither throw nor add a second record, and an empty entry list must
  // leave the scores alone.
  store->Import(3, {}, {{0, 3, hash, "2024-01-01T00:00:00.000Z"}});  // a key already there
  // Old was stored just now, later than the 2024 times of the imported rows, yet it leads the
  // 800s: rows already there stay ahead of imported equals, which follow in list order. Keep holds
  // its 10 because the imported 5 is lower.
  EXPECT_EQ(store->Top(3, 10), (std::vector<Entry>{{1, "Ana", 900},
                                                   {2, "Old", 800},
                                                   {3, "B\\o \"q\" \xC3\xA9", 800},
                                                   {4, "Cy", 800},
                                                   {5, "Keep", 10}}));
  // The imported time is kept as given, not replaced by the moment of the import.
  EXPECT_EQ(store->All(3)[0].reached_at, "2024-01-01T00:00:00.000Z");
  ASSERT_TRUE(store->FindKey(hash));
  EXPECT_EQ(store->FindKey(hash)->board_id, 3);
  EXPECT_EQ(store->Keys().size(), 1u);
}

// Runs each TEST_P above once per back end, with BackendName supplying the last part of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Backends, BoardStoreTest,
                         testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// A board exported from one back end and imported into the other reads the same.
TEST(BoardTransfer, BoardMovesBetweenBackEnds) {
  std::string why;
  PostgresServer* pg = PostgresServer::Shared(&why);
  if (!pg) GTEST_SKIP() << why;
  TempFolder folder;
  const std::vector<std::string> dbs = {"sqlite:" + (folder.path() / "a.sqlite").string(),
                                        pg->NewDatabase(),
                                        "sqlite:" + (folder.path() / "b.sqlite").string()};
  auto first = board::OpenBoardStore(dbs[0]);
  first->Migrate();
  const std::string key_hash = board::HashApiKey(board::NewApiKey());
  first->AddKey(5, key_hash);
  first->AddKey(6, board::HashApiKey("another board's key"));
  // Makes long ties on purpose: 37 and 50 share no factor, so each value from 0 to 49 goes to six
  // of the 300 players. Players 0, 50, 100, 150, 200 and 250 all get 0, and only the order of
  // arrival separates them.
  for (int i = 0; i < 300; ++i) first->StoreScore(5, "player " + std::to_string(i), (i * 37) % 50);
  // A quote, a backslash and a non-ASCII letter in one name put the escaping of the export to the
  // test.
  first->Rename(5, "player 7", "Zo\xC3\xAB \\ \"x\"");
  // The limit of 1000 lies above the 300 rows, so this is the whole board.
  const std::vector<board::Entry> expected = first->Top(5, 1000);
  std::string text = board::ExportText(board::ExportBoard(*first, 5));
  // Along the chain SQLite -> PostgreSQL -> SQLite, each export read into the next database.
  for (std::size_t i = 1; i < dbs.size(); ++i) {
    SCOPED_TRACE(board::RedactDatabaseUrl(dbs[i]));
    auto parsed = board::ParseExport(text, &why);
    ASSERT_TRUE(parsed) << why;
    EXPECT_EQ(parsed->keys.size(), 1u);  // only the board's own
    auto next = board::OpenBoardStore(dbs[i]);
    next->Migrate();
    next->Import(parsed->board_id, parsed->entries, parsed->keys);
    // Compared with the first database's ranking, not the previous one's, so a change at any step
    // shows.
    EXPECT_EQ(next->Top(5, 1000), expected);
    ASSERT_TRUE(next->FindKey(key_hash));
    EXPECT_EQ(next->FindKey(key_hash)->board_id, 5);
    // Exported afresh from the database just filled, so the last pass reads what PostgreSQL gave
    // back.
    text = board::ExportText(board::ExportBoard(*next, 5));
  }
}

TEST(BoardTransfer, DamagedExportsAreRefusedWithTheEntryNamed) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // Left open after a comma: a case that starts with a quote is appended to it and closes the
  // object itself.
  const std::string head = R"({"format": "spellwave-board", "version": 1, "board_id": 7, )";
  const std::string kHash(64, 'a');
  for (
      const Case& c : {
          Case{"[]", "not a JSON object"},
          Case{R"({"format": "other", "version": 1})", "not a board export"},
          Case{R"({"format": "spellwave-board", "version": 2})", "version"},
          Case{R"("board_id": "7", "entries": []})", "board_id"},
          Case{R"("entries": [{"name": "", "points": 1, "reached_at": "2027-01-03T05:20:03.000Z"}]})",
               "entry 1: name is empty"},
          Case{
              R"("entries": [{"name": "a", "points": 1, "reached_at": "2027-01-03T05:20:03.000Z"}, {"name": "b", "points": -1, "reached_at": "2027-01-03T05:20:03.000Z"}]})",
              "entry 2: points"},
          Case{R"("entries": [{"name": "a", "points": 1.5, "reached_at": "2027-01-03T05:20:03.000Z"}]})",
               "entry 1: points"},
          Case{
              R"("entries": [{"name": "a", "points": 1, "reached_at": "2027-01-03T05:20:03.000Z"}, {"name": "a", "points": 2, "reached_at": "2027-01-03T05:20:03.000Z"}]})",
              "entry 2: the name is listed twice"},
          Case{R"("entries": [{"name": "a", "points": 1}]})",
               R"(entry 1 ("a"): reached_at null is not a time)"},
          Case{R"("entries": [{"name": "Ana", "points": 1, "reached_at": "not a date"}]})",
               R"(entry 1 ("Ana"): reached_at "not a date" is not a time)"},
          Case{R"("entries": [{"name": "a", "points": 1, "reached_at": "2027-02-29T05:20:03Z"}]})",
               "entry 1"},
          Case{R"("entries": [{"name": "a", "points": 1, "reached_at": "2027-01-03T24:00:00Z"}]})",
               "entry 1"},
          Case{R"("entries": [{"name": "a", "points": 1, "reached_at": "2027-01-03T05:20:03"}]})",
               "entry 1"},
          Case{R"("entries": [{"name": "a", "points": 1, "reached_at": "2027-01-03 05:20:03Z"}]})",
               "entry 1"},
          Case{R"("entries": [{"name": "a", "points": 1, "reached_at": "2027-01-03T05:20:03.Z"}]})",
               "entry 1"},
          Case{R"("entries": [{"name": "a", "points": 1, "reached_at": "2027-01-03T05:20:03Z\n"}]})",
               R"(reached_at "2027-01-03T05:20:03Z\n" is not)"},
          Case{R"("entries": [], "keys": [{"key_hash": "%s", "created_at": "yesterday"}]})",
               R"(key 1: created_at "yesterday" is not a time)"},
          Case{R"("entries": [], "keys": [{"key_hash": "plain key", "created_at": "t"}]})",
               "key 1: key_hash"},
      }) {
    std::string text = c.text[0] == '"' ? head + c.text : c.text;
    // Puts a well-formed hash in place of the marker, so that created_at is the only fault left in
    // that case.
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, kHash);
    std::string why;
    EXPECT_FALSE(board::ParseExport(text, &why)) << text;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    // A reason quotes the faulty value but has to stay on one line. The time ending in an escaped
    // newline tests this: parsing makes it a real line break, and the reason must show it escaped
    // again.
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
  }
}

TEST(BoardTransfer, TimesAsTheServiceAndRfc3339WriteThemAreRead) {
  const std::string head =
      R"({"format": "spellwave-board", "version": 1, "board_id": 7, "entries": [)";
  // Covers a leap second on a leap day, lower-case t and z, nine fraction digits, and offsets on
  // both sides of UTC.
  for (const char* time : {"2027-01-03T05:20:03.000Z", "2028-02-29T23:59:60Z",
                           "2027-01-03t05:20:03.123456789z", "2027-01-03T05:20:03+01:00",
                           "1999-12-31T00:00:00.5-11:30"}) {
    SCOPED_TRACE(time);
    std::string why;
    auto parsed = board::ParseExport(
        head + R"({"name": "a", "points": 1, "reached_at": ")" + time + R"("}]})", &why);
    ASSERT_TRUE(parsed) << why;
    // The time comes back exactly as written; an offset such as +01:00 is not converted to UTC.
    EXPECT_EQ(parsed->entries[0].reached_at, time);
  }
}

}  // namespace
}  // namespace sw::test

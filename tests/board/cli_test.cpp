// The program's commands as an operator runs them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include "board/api_key.h"
#include "board_fixture.h"

namespace sw::test {
namespace {

class BoardCommands : public BackendTest {
 protected:
  ToolRun Run(std::vector<std::string> args) {
    args.push_back("--db");
    args.push_back(db);
    return RunTool(args, folder.path());
  }
};

TEST_P(BoardCommands, KeyAddShowsTheKeyOnceOnItsLastLineAndKeepsOnlyItsHash) {
  ToolRun migrate = Run({"migrate"});
  ASSERT_EQ(migrate.code, 0) << migrate.err;
  EXPECT_NE(migrate.out.find("version 2"), std::string::npos);
  EXPECT_NE(Run({"migrate"}).out.find("already at version 2"), std::string::npos);

  ToolRun added = Run({"key", "add", "--board", "7"});
  ASSERT_EQ(added.code, 0) << added.err;
  ASSERT_FALSE(added.out.empty());
  ASSERT_EQ(added.out.back(), '\n');
  const std::string body = added.out.substr(0, added.out.size() - 1);
  const std::string key = body.substr(body.rfind('\n') + 1);
  EXPECT_TRUE(std::regex_match(key, std::regex("swb_[A-Za-z0-9_-]{43}"))) << added.out;
  EXPECT_EQ(body.find(key), body.size() - key.size());  // shown once, alone on its line

  auto store = board::OpenBoardStore(db);
  auto found = store->FindKey(board::HashApiKey(key));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->board_id, 7);
  ToolRun list = Run({"key", "list"});
  EXPECT_EQ(list.code, 0);
  EXPECT_NE(list.out.find("\t7\t"), std::string::npos);
  EXPECT_EQ(list.out.find(key.substr(4)), std::string::npos);
  EXPECT_EQ(Run({"key", "remove", std::to_string(found->id)}).code, 0);
  EXPECT_FALSE(store->FindKey(board::HashApiKey(key)));
  EXPECT_EQ(Run({"key", "remove", std::to_string(found->id)}).code, 1);
}

TEST_P(BoardCommands, ExportAndImportMoveABoard) {
  ASSERT_EQ(Run({"migrate"}).code, 0);
  auto store = board::OpenBoardStore(db);
  store->StoreScore(7, "Ana", 900);
  store->StoreScore(7, "Bo", 900);
  store->StoreScore(7, "Cy", 10);
  const std::string file = (folder.path() / "board7.json").string();
  ASSERT_EQ(Run({"export", "--board", "7", "--out", file}).code, 0);
  // Into another board of the same database, and into a fresh SQLite file.
  ToolRun imported = Run({"import", "--board", "9", file});
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_NE(imported.out.find("imported 3 entries"), std::string::npos);
  EXPECT_EQ(store->Top(9, 10), store->Top(7, 10));
  const std::string other = "sqlite:" + (folder.path() / "other.sqlite").string();
  ASSERT_EQ(RunTool({"migrate", "--db", other}, folder.path()).code, 0);
  ASSERT_EQ(RunTool({"import", file, "--db", other}, folder.path()).code, 0);
  EXPECT_EQ(board::OpenBoardStore(other)->Top(7, 10), store->Top(7, 10));
  // A damaged file changes nothing.
  struct Bad {
    const char* second;
    const char* says;
  };
  for (const Bad& b :
       {Bad{R"({"name": "", "points": 1, "reached_at": "2027-01-03T05:20:03.000Z"})",
            "entry 2: name is empty"},
        Bad{R"({"name": "Eve", "points": 1, "reached_at": "not a date"})",
            R"(entry 2 ("Eve"): reached_at "not a date" is not a time)"}}) {
    std::ofstream(folder.path() / "bad.json")
        << R"({"format": "spellwave-board", "version": 1, "board_id": 7, "entries": [)"
        << R"({"name": "Dee", "points": 5, "reached_at": "2027-01-03T05:20:03.000Z"}, )"
        << b.second << "]}";
    ToolRun bad = Run({"import", (folder.path() / "bad.json").string()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find(b.says), std::string::npos) << bad.err;
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
    EXPECT_EQ(store->Count(7), 3);
  }
}

// --out names what the export goes to: a pipe's reader gets it and the pipe stays a pipe; a
// full device (reached through a link, so nothing but the link could ever be replaced) fails.
TEST_P(BoardCommands, ExportWritesPipesAndDevicesInPlace) {
  ASSERT_EQ(Run({"migrate"}).code, 0);
  board::OpenBoardStore(db)->StoreScore(7, "Ana", 900);
  const fs::path fifo = folder.path() / "board.pipe", full = folder.path() / "full";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("/dev/full", full);
  // Held open for reading, the pipe keeps what the export writes until it is read back.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const ToolRun to_pipe = Run({"export", "--board", "7", "--out", fifo.string()});
  std::string piped;
  char buf[4096];
  for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;)
    piped.append(buf, static_cast<size_t>(n));
  ::close(reader);
  EXPECT_EQ(to_pipe.code, 0) << to_pipe.err;
  EXPECT_NE(piped.find("\"Ana\""), std::string::npos) << piped;
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));

  const ToolRun to_full = Run({"export", "--board", "7", "--out", full.string()});
  EXPECT_EQ(to_full.code, 1);
  EXPECT_NE(to_full.err.find("cannot write " + full.string() + ": No space left on device"),
            std::string::npos)
      << to_full.err;
  EXPECT_TRUE(fs::is_symlink(full));
  for (const auto& e : fs::directory_iterator(folder.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardCommands,
                         testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

TEST(BoardCommandLine, BadArgumentsExitTwoWithAReason) {
  TempFolder folder;
  const std::string db = "sqlite:" + (folder.path() / "b.sqlite").string();
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  for (const Case& c : {Case{{}, "a command is needed"}, Case{{"dance"}, "unknown command"},
                        Case{{"key", "add", "--db", db}, "--board N is needed"},
                        Case{{"key", "add", "--board", "x", "--db", db}, "--board"},
                        Case{{"key", "spin", "--db", db}, "add, list or remove"},
                        Case{{"export", "--db", db}, "--board N is needed"},
                        Case{{"migrate", "--top", "5"}, "does not go with migrate"},
                        Case{{"serve", "--listen", "127.0.0.1"}, "ADDR:PORT"},
                        Case{{"serve", "--listen", "127.0.0.1:70000"}, "port"},
                        Case{{"serve", "--threads"}, "needs a value"},
                        Case{{"serve", "--frobnicate"}, "unknown option"},
                        Case{{"export", "--board", "1", "--board", "2", "--db", db},
                             "--board is given twice"},
                        Case{{"serve", "--threads", "4", "--threads", "8"},
                             "--threads is given twice"},
                        Case{{"serve", "--trust-forwarded-for", "--trust-forwarded-for"},
                             "--trust-forwarded-for is given twice"},
                        Case{{"migrate", "--db", db, "--db", db}, "--db is given twice"},
                        Case{{"serve", "--verify-with", "spellwave"}, "absolute path"},
                        Case{{"serve", "--verify-jobs", "2"}, "--verify-jobs goes with --verify-with"},
                        Case{{"serve", "--verify-time-cap", "5"}, "goes with --verify-with"},
                        Case{{"verify-worker", "--db", "postgresql://h/d"}, "needs --verify-with"},
                        Case{{"verify-worker", "--db", db, "--verify-with", "/bin/true"},
                             "on SQLite, serve --verify-with verifies"},
                        Case{{"verify-worker", "--top", "3"}, "does not go with verify-worker"}}) {
    const ToolRun r = RunTool(c.args, folder.path());
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // One line of reason, as every program of the game gives it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  const ToolRun missing = RunTool({"migrate", "--db", "mysql://x"}, folder.path());
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("neither sqlite:PATH nor postgresql://"), std::string::npos);
  // A password in an address is not repeated in a message.
  const ToolRun refused =
      RunTool({"migrate", "--db", "postgresql://board:Sekr1t@127.0.0.1:1/x"}, folder.path());
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err.find("Sekr1t"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("board:***@"), std::string::npos) << refused.err;
  EXPECT_EQ(RunTool({"--version"}, folder.path()).code, 0);
}

}  // namespace
}  // namespace sw::test

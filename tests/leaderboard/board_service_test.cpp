// The game's own leaderboard client against spellwave-board over HTTPS, with a certificate made
// for the test: it stores, renames and reloads, on each of the service's back ends.
#include "board/board_fixture.h"
#include "board/test_certificates.h"
#include <sys/stat.h>

#include "leaderboard/lb_controller.h"
#include "leaderboard/lb_store_score.h"
#include "leaderboard/lb_submit_run.h"
#include "leaderboard/lb_watch_run.h"
#include "replay/session.h"
#include "leaderboard_fixture.h"

namespace sw::test {
namespace {

using Result = LB_ChangeUsernameResult;

class LeaderboardOnBoardService : public LeaderboardTest,
                                  public testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    LeaderboardTest::SetUp();
    if (GetParam() == Backend::Sqlite) {
      db = "sqlite:" + (dir / "board.sqlite").string();
    } else {
      std::string why;
      PostgresServer* pg = PostgresServer::Shared(&why);
      if (!pg) GTEST_SKIP() << why;
      db = pg->NewDatabase();
    }
    certs = MakeTestCertificates(dir);
    ASSERT_TRUE(certs.ok) << "openssl could not make the test certificates";
    // As an operator sets one up: the schema, then a key for the game's board.
    ASSERT_EQ(RunTool({"migrate", "--db", db}, dir).code, 0);
    const ToolRun added = RunTool({"key", "add", "--board", "7", "--db", db}, dir);
    ASSERT_EQ(added.code, 0) << added.err;
    const std::string lines = added.out.substr(0, added.out.size() - 1);
    key = lines.substr(lines.rfind('\n') + 1);
    service = std::make_unique<BoardProcess>(
        std::vector<std::string>{"serve", "--db", db, "--listen", "127.0.0.1:0", "--tls-cert",
                                 certs.cert.string(), "--tls-key", certs.key.string()},
        dir, "serve");
    port = service->WaitForPort();
    ASSERT_GT(port, 0) << service->Log();
  }
  void TearDown() override {
    if (service) service->Stop();
    service.reset();
    LeaderboardTest::TearDown();
  }
  LeaderboardSettings Settings() const {
    LeaderboardSettings s;
    s.url = "https://127.0.0.1:" + std::to_string(port);
    s.api_key = key;
    s.board_id = 7;
    s.ca_file = certs.ca.string();
    return s;
  }
  size_t Stores() const { return engine->scene()->FindObjectsOfType<LB_StoreScore>().size(); }

  std::string db, key;
  TestCertificates certs;
  std::unique_ptr<BoardProcess> service;
  int port = 0;
  Listener listener;
};

TEST_P(LeaderboardOnBoardService, StoresRenamesAndReloads) {
  listener.Listen();
  LB_Controller* c = LoadController(Settings());
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(RunUntil([&] { return listener.updates.size() == 1; }));
  ASSERT_TRUE(listener.updates[0].has_value());
  EXPECT_TRUE(listener.updates[0]->empty());  // a new board

  // One at a time: requests in flight together may arrive in any order, and the order of
  // equal points is the order of arrival.
  for (auto [points, name] :
       {std::pair{11110.0f, "DemoUser"}, std::pair{500.0f, "Zo\xC3\xAB & Ana"},
        std::pair{400.0f, "DemoUser"},  // lower: the board keeps 11110
        std::pair{500.0f, "Bo"}}) {     // equal to Zoë's, and later
    c->StoreScore(points, name);
    ASSERT_TRUE(RunUntil([&] { return Stores() == 0; }));
  }

  c->ChangeUsername("DemoUser", "DemoUser2");
  ASSERT_TRUE(RunUntil([&] { return listener.renames.size() == 1; }));
  const std::vector<LB_Entry> board = {
      {1, "DemoUser2", 11110}, {2, "Zo\xC3\xAB & Ana", 500}, {3, "Bo", 500}};
  EXPECT_EQ(listener.renames[0].first, Result::OK);
  EXPECT_EQ(listener.renames[0].second, board);
  EXPECT_EQ(c->Entries(), board);

  c->ChangeUsername("Bo", "DemoUser2");
  ASSERT_TRUE(RunUntil([&] { return listener.renames.size() == 2; }));
  EXPECT_EQ(listener.renames[1].first, Result::USERNAME_ALREADY_TAKEN);
  c->ChangeUsername("DemoUser", "Someone");
  ASSERT_TRUE(RunUntil([&] { return listener.renames.size() == 3; }));
  EXPECT_EQ(listener.renames[2].first, Result::USER_NOT_FOUND);
  EXPECT_EQ(c->Entries(), board);  // a refused rename leaves the list
  EXPECT_TRUE(Logged("username already taken", LogLevel::Warning));
  EXPECT_TRUE(Logged("user not found", LogLevel::Warning));

  c->ReloadLeaderboard();
  ASSERT_TRUE(RunUntil([&] { return listener.updates.size() == 2; }));
  EXPECT_EQ(listener.updates[1], board);
  EXPECT_EQ(c->GetRankForUser("Bo"), 3);
  EXPECT_EQ(c->GetRankForUser("DemoUser"), 0);

  // The key is in neither the game's log nor the service's.
  service->Stop();
  EXPECT_EQ(AllLogs().find(key), std::string::npos);
  EXPECT_EQ(service->Log().find(key), std::string::npos);
  EXPECT_NE(service->Log().find("/api/v1/leaderboards/changeusername 200 code=-13 board=7"),
            std::string::npos)
      << service->Log();
}

// The day's run from the client's side: handed in with its recording, verified by the service
// with the game, listed on today's board with its run, and fetched for "Watch" into a private
// file that plays here; a run the board does not serve is refused in one line.
TEST_P(LeaderboardOnBoardService, ADaysRunIsVerifiedListedAndFetchedToWatch) {
  service->Stop();
  service = std::make_unique<BoardProcess>(
      std::vector<std::string>{"serve", "--db", db, "--listen", "127.0.0.1:0", "--tls-cert",
                               certs.cert.string(), "--tls-key", certs.key.string(),
                               "--verify-with", SPELLWAVE_PROGRAM},
      dir, "serve");
  port = service->WaitForPort();
  ASSERT_GT(port, 0) << service->Log();
  const fs::path file = dir / "daily.swreplay";
  const std::string record = std::string("'") + SPELLWAVE_PROGRAM +
                             "' --headless --autoplay --daily --waves 2 --data-dir '" +
                             (dir / "game").string() + "' --record '" + file.string() +
                             "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(record.c_str()), 0);
  const std::string bytes = ReadText(file);
  const std::string verify = std::string("'") + SPELLWAVE_PROGRAM +
                             "' --headless --verify --replay '" + file.string() + "' 2>/dev/null";
  FILE* p = popen(verify.c_str(), "r");
  char line[2048] = {};
  const size_t n = fread(line, 1, sizeof line - 1, p);
  pclose(p);
  const json claimed = json::parse(std::string(line, n));

  LB_Controller* c = LoadController(Settings());
  ASSERT_NE(c, nullptr);
  SendDailyRun(*engine->scene(), "Ana", claimed["final_wave"], claimed["seconds"], bytes);
  ASSERT_TRUE(RunUntil(
      [] { return CurrentDailyRunStatus().state == DailyRunStatus::State::Verified; }, 60))
      << service->Log();
  EXPECT_EQ(CurrentDailyRunStatus().wave, 2);

  listener.Listen();
  c->day = replay::DayText(replay::TodayUtc());
  c->ReloadLeaderboard();
  ASSERT_TRUE(RunUntil([&] { return !listener.updates.empty(); }));
  ASSERT_TRUE(listener.updates.back().has_value());
  ASSERT_EQ(listener.updates.back()->size(), 1u);
  const LB_Entry entry = listener.updates.back()->front();
  EXPECT_EQ(entry.name, "Ana");
  EXPECT_EQ(entry.points, 2);
  ASSERT_GT(entry.run, 0);

  auto* watch = engine->scene()->CreateObject("Watch")->AddComponent<LB_WatchRun>();
  watch->Watch(entry.run);
  std::optional<std::string> kept;
  ASSERT_TRUE(RunUntil([&] { return (kept = TakeBoardRunWatch()).has_value(); }));
  EXPECT_EQ(ReadText(*kept), bytes);
  struct stat st {};
  ASSERT_EQ(stat(kept->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  fs::remove(*kept);

  // Not served, or not a recording this game plays: one line, and nothing to play.
  auto* said = engine->scene()->CreateObject("Said")->AddComponent<ui::Text>();
  watch->messageText = said;
  watch->Watch(entry.run + 1000);
  ASSERT_TRUE(RunUntil([&] { return !watch->fetching(); }));
  EXPECT_EQ(said->text, "This run cannot be played here: the board did not send it (HTTP 404)");
  EXPECT_FALSE(TakeBoardRunWatch());
  std::string why;
  EXPECT_FALSE(KeepPlayableRecording("SWREPLAY and then nothing", why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(why.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardOnBoardService,
                         testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace sw::test

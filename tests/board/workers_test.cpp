// Verify workers on several machines share one PostgreSQL database: three workers verify a
// queue of day's runs (replayed by the game itself), one is killed outright in the middle of a
// replay, and every run is still verified, exactly once.
#include <dirent.h>

#include <nlohmann/json.hpp>

#include <map>
#include <regex>

#include "board/run_head.h"
#include "board/run_verifier.h"
#include "board_fixture.h"
#include "platform/crypto/openssl_primitives.h"

namespace sw::test {
namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether a process has a child now (a worker in the middle of a replay).
bool HasChild(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(tasks.c_str());
  if (!d) return false;
  bool found = false;
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.' && !ReadText(tasks + "/" + e->d_name + "/children").empty())
      found = true;
  closedir(d);
  return found;
}

TEST(VerifyWorkers, AWorkerKilledMidReplayLosesNoRunAndNoneIsVerifiedTwice) {
  std::string why;
  PostgresServer* pg = PostgresServer::Shared(&why);
  if (!pg) GTEST_SKIP() << why;
  const std::string db = pg->NewDatabase();
  TempFolder folder;
  auto store = board::OpenBoardStore(db);
  store->Migrate();
  const board::RunVerifier verifier({board::ProbeVerifier(SPELLWAVE_PROGRAM)}, {});

  // Short day's runs, each its own recording (the session's seed differs).
  constexpr int kRuns = 9;
  std::vector<long long> ids;
  for (int i = 0; i < kRuns; ++i) {
    const fs::path file = folder.path() / ("run" + std::to_string(i) + ".swreplay");
    const std::string command =
        std::string("'") + SPELLWAVE_PROGRAM + "' --headless --autoplay --daily --waves 6 --seed " +
        std::to_string(100 + i) + " --data-dir '" + (folder.path() / "game").string() +
        "' --record '" + file.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    board::RunSubmission run;
    run.recording = Slurp(file);
    const auto head = board::ReadRunHead(run.recording, &why);
    ASSERT_TRUE(head) << why;
    ASSERT_TRUE(verifier.BuildFor(*head));
    run.board_id = 7;
    run.day = board::DayText(head->utc_day);
    run.name = "P" + std::to_string(i);
    run.wave = 6;
    run.data_hash = head->data_hash;
    run.recording_hash = board::HashApiKey(run.recording);
    // The game time as the game itself counts it.
    const std::string verify = std::string("'") + SPELLWAVE_PROGRAM +
                               "' --headless --verify --replay '" + file.string() + "' 2>/dev/null";
    FILE* p = popen(verify.c_str(), "r");
    char line[2048] = {};
    const size_t n = fread(line, 1, sizeof line - 1, p);
    pclose(p);
    run.seconds = nlohmann::json::parse(std::string(line, n))["seconds"].get<double>();
    const auto id = store->SubmitRun(run);
    ASSERT_TRUE(id);
    ids.push_back(*id);
  }

  std::vector<std::unique_ptr<BoardProcess>> workers;
  for (int w = 0; w < 3; ++w)
    workers.push_back(std::make_unique<BoardProcess>(
        std::vector<std::string>{"verify-worker", "--db", db, "--verify-with", SPELLWAVE_PROGRAM},
        folder.path(), "worker" + std::to_string(w)));
  // The first worker dies outright while it replays a run.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool killed_mid_replay = false;
  while (!killed_mid_replay && std::chrono::steady_clock::now() < give_up) {
    if (HasChild(workers[0]->pid())) {
      EXPECT_EQ(workers[0]->Stop(SIGKILL), 128 + SIGKILL);
      killed_mid_replay = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(killed_mid_replay) << workers[0]->Log();

  auto all_decided = [&] {
    for (long long id : ids)
      if (auto r = store->FindRun(id); !r || r->state == board::RunState::Queued ||
                                        r->state == board::RunState::Checking)
        return false;
    return true;
  };
  while (!all_decided() && std::chrono::steady_clock::now() < give_up + std::chrono::seconds(60))
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (long long id : ids) {
    const auto r = store->FindRun(id);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->state, board::RunState::Verified) << id << ": " << r->reason;
    EXPECT_EQ(r->verified_wave, 6);
  }
  // Each run's verdict was kept by one worker, once.
  std::map<long long, int> verdicts;
  const std::regex line(R"(run (\d+) of board 7 [^\n]*: verified)");
  std::string logs;
  for (auto& w : workers) {
    w->Stop(SIGTERM);
    logs += w->Log();
  }
  for (std::sregex_iterator it(logs.begin(), logs.end(), line), end; it != end; ++it)
    ++verdicts[std::stoll((*it)[1])];
  EXPECT_EQ(verdicts.size(), ids.size()) << logs;
  for (const auto& [id, n] : verdicts) EXPECT_EQ(n, 1) << "run " << id << "\n" << logs;
  EXPECT_EQ(store->DayTop(7, board::DayText(board::TodayUtc()), 100).size(), ids.size());
}

}  // namespace
}  // namespace sw::test

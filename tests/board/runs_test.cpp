// The day's runs: queued with their recordings, verified once each by whoever takes them,
// refused cheaply before any replay when they cannot count, and listed as the day's board.
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <set>

#include "board/run_head.h"
#include "board/run_verifier.h"
#include "board_fixture.h"
#include "platform/crypto/openssl_primitives.h"

namespace sw::test {
namespace {

using board::Entry;
using board::RunState;
using board::RunSubmission;
using board::RunVerdict;
using nlohmann::json;

// Every submission goes to board 7 with 60 seconds claimed. The recording hash is computed from
// the bytes, so two submissions with equal bytes carry equal hashes whatever their names or waves;
// a test that wants several runs queued must give each its own bytes.
RunSubmission Submission(const std::string& name, int wave, const std::string& bytes,
                  const std::string& day = "2027-01-03") {
  RunSubmission r;
  r.board_id = 7;
  r.day = day;
  r.name = name;
  r.wave = wave;
  r.seconds = 60;
  r.data_hash = "h";
  r.recording = bytes;
  r.recording_hash = board::HashApiKey(bytes);
  return r;
}

class RunQueueTest : public BackendTest {};

TEST_P(RunQueueTest, TheDaysBoardListsEachNamesBestVerifiedRunHighestWaveFirst) {
  auto store = Open();
  // Ana and Bo play twice, once with the better run last and once with it first, so neither
  // "latest" nor "first" passes for "best". The bests are Bo 20, Ana 15, Cy 12; Dee's 30 would
  // lead if it were not refused.
  const std::pair<const char*, int> runs[] = {{"Ana", 12}, {"Bo", 20}, {"Cy", 12},
                                              {"Ana", 15}, {"Dee", 30}, {"Bo", 9}};
  int n = 0;
  for (auto [name, wave] : runs)
    ASSERT_TRUE(store->SubmitRun(Submission(name, wave, "recording " + std::to_string(n++))));
  // Eve's wave 40 would top the board if days were mixed. The same verifying loop takes her run
  // too.
  ASSERT_TRUE(store->SubmitRun(Submission("Eve", 40, "another day", "2027-01-02")));
  // The same recording is taken once.
  EXPECT_FALSE(store->SubmitRun(Submission("Zed", 99, "recording 0")));
  // Dee's run does not replay as claimed.
  while (store->VerifyNextRun([](long long, const RunSubmission& r) {
    // The callback stands in for the replay: its verdict alone settles the run. The loop ends when
    // VerifyNextRun returns false, with nothing left to take.
    return r.name == "Dee" ? RunVerdict{false, 0, "its replay reached wave 3"}
                           : RunVerdict{true, r.wave, ""};
  })) {
  }
  const std::vector<Entry> board = store->DayTop(7, "2027-01-03", 10);
  ASSERT_EQ(board.size(), 3u);
  EXPECT_EQ(board[0].name, "Bo");
  EXPECT_EQ(board[0].points, 20);
  EXPECT_EQ(board[1].name, "Ana");  // her best, 15
  EXPECT_EQ(board[1].points, 15);
  EXPECT_EQ(board[2].name, "Cy");
  EXPECT_EQ(board[2].rank, 3);
  EXPECT_TRUE(store->DayTop(8, "2027-01-03", 10).empty());
  EXPECT_EQ(store->DayTop(7, "2027-01-02", 10).size(), 1u);
  // Only a verified run's recording is served.
  EXPECT_EQ(store->VerifiedRecording(board[0].run), "recording 1");
  // The id is looked up by scanning, as the loop above kept none. Seven runs were accepted, so the
  // bound of 20 leaves room as long as ids start low in a new database.
  std::optional<board::RunRecord> dee;
  for (long long id = 1; id < 20 && !dee; ++id)
    if (auto r = store->FindRun(id); r && r->name == "Dee") dee = r;
  ASSERT_TRUE(dee);
  EXPECT_EQ(dee->state, RunState::Refused);
  EXPECT_EQ(dee->reason, "its replay reached wave 3");
  EXPECT_FALSE(store->VerifiedRecording(dee->id));
}

// Several checkers at once take every run exactly once; a checker that fails keeps no verdict
// and the run is taken again.
TEST_P(RunQueueTest, EveryRunIsVerifiedOnceWhateverTakesItAndAFailedCheckLeavesItQueued) {
  auto store = Open();
  // Names, waves and recordings all differ, so no run hides another on the board, and exactly one
  // run has wave 5.
  constexpr int kRuns = 24;
  for (int i = 0; i < kRuns; ++i) store->SubmitRun(Submission("P" + std::to_string(i), i, "r" + std::to_string(i)));
  std::mutex m;
  std::multiset<long long> checked;
  // exchange returns the old value: the first check of the wave 5 run sees false and throws, the
  // second sees true and gives a verdict.
  std::atomic<bool> failed_once{false};
  std::vector<std::thread> workers;
  for (int w = 0; w < 3; ++w)
    workers.emplace_back([&] {
      // Each worker opens its own store on the same database, so taking a run once cannot rest on
      // a lock inside one shared store object.
      auto mine = board::OpenBoardStore(db);
      for (;;) {
        try {
          if (!mine->VerifyNextRun([&](long long id, const RunSubmission& r) {
                if (r.wave == 5 && !failed_once.exchange(true))
                  throw std::runtime_error("the verifier could not start");
                // The pause keeps a run in the middle of its check while the other workers look
                // for one. It comes before the lock, or the checks would wait for each other.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                std::lock_guard lock(m);
                checked.insert(id);
                return RunVerdict{true, r.wave, ""};
              }))
            return;
        } catch (const std::runtime_error&) {
        }
      }
    });
  for (auto& t : workers) t.join();
  EXPECT_TRUE(failed_once);
  // The count alone would miss one run checked twice while another was skipped; comparing with the
  // set below catches that.
  EXPECT_EQ(checked.size(), static_cast<std::size_t>(kRuns));
  EXPECT_EQ(std::set<long long>(checked.begin(), checked.end()).size(), checked.size());
  EXPECT_EQ(store->DayTop(7, "2027-01-03", 100).size(), static_cast<std::size_t>(kRuns));
}

INSTANTIATE_TEST_SUITE_P(Backends, RunQueueTest,
                         testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

TEST(RunVerdicts, TheReplaysLineMustShowTheDaysRunToTheClaimedWave) {
  RunSubmission run = Submission("Ana", 12, "");
  run.data_hash = "abc";
  // 60.2 seconds against the claimed 60 must pass: the times need only be close.
  const json good = {{"verified", true}, {"daily", true},    {"day", "2027-01-03"},
                     {"end", "death"},   {"final_wave", 12}, {"seconds", 60.2},
                     {"data_hash", "abc"}};
  EXPECT_TRUE(board::JudgeVerifyOutput("noise\n" + good.dump() + "\n", 0, run).verified);
  struct Case {
    // Merged over the good line by key, so a case names only what differs. The empty object leaves
    // the line good, and exit status 1 alone must then refuse it.
    json change;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{{"verified", false}, {"reason", "went differently at wave 3"}}, 1,
       "its replay did not match the recording: went differently at wave 3"},
      {json::object(), 1, "its replay did not match the recording"},
      {{{"final_wave", 9}}, 0, "it claims wave 12; its replay reached wave 9"},
      {{{"daily", false}}, 0, "it is not the day's run"},
      {{{"day", "2027-01-02"}}, 0, "it is the run of 2027-01-02, not of 2027-01-03"},
      {{{"data_hash", "xyz"}}, 0, "other data files"},
      {{{"end", "quit"}}, 0, "did not come to an end"},
      {{{"seconds", 900.0}}, 0, "it claims 60 s of play; its replay lasted 900 s"},
  };
  for (const Case& c : cases) {
    json line = good;
    line.update(c.change);
    const RunVerdict v = board::JudgeVerifyOutput(line.dump(), c.status, run);
    EXPECT_FALSE(v.verified) << c.says;
    EXPECT_NE(v.reason.find(c.says), std::string::npos) << v.reason;
  }
  // No output at all, or a line cut off in the middle, counts as refused even with exit status 0.
  EXPECT_FALSE(board::JudgeVerifyOutput("", 0, run).verified);
  EXPECT_FALSE(board::JudgeVerifyOutput("{\"verified\":tru", 0, run).verified);
}

TEST(RunVerdicts, DaysAreDatesThatExist) {
  EXPECT_EQ(board::DayText(0), "1970-01-01");
  // 57 years of 365 days are 20805, plus 14 leap days from 1972 to 2024 gives 20819 for the first
  // of January, plus 2 for the third.
  EXPECT_EQ(board::ParseDay("2027-01-03"), 20821);
  EXPECT_EQ(board::DayText(20821), "2027-01-03");
  // In turn: a day February lacks, a month of one digit, no dashes, a letter in the last place,
  // and nothing.
  for (const char* bad : {"2027-02-30", "2027-1-03", "20270103", "2027-01-0x", ""})
    EXPECT_FALSE(board::ParseDay(bad)) << bad;
}

}  // namespace
}  // namespace sw::test

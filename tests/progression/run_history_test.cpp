// The run history in the save store: newest first, at most 50 runs, every figure kept, and a
// damaged value passed over with one warning without stopping the next run from being kept.
#include "progression/run_history.h"

#include <gtest/gtest.h>

#include <limits>

#include "progression_fixture.h"

namespace sw::test {
namespace {

class RunHistoryTest : public ProgressionTest {};

RunRecord RunAt(int wave) {
  RunRecord r;
  r.wave = wave;
  r.date = "2026-01-02 03:04";
  return r;
}

TEST_F(RunHistoryTest, KeepsTheLastFiftyNewestFirstAndDropsTheOldest) {
  EXPECT_TRUE(RunHistory::Load().empty());
  for (int wave = 1; wave <= 51; ++wave) ASSERT_TRUE(RunHistory::Add(RunAt(wave)));
  const std::vector<RunRecord> runs = RunHistory::Load();
  ASSERT_EQ(runs.size(), RunHistory::kMaxRuns);
  EXPECT_EQ(runs.front().wave, 51);
  EXPECT_EQ(runs[1].wave, 50);
  EXPECT_EQ(runs.back().wave, 2);  // wave 1's run was the oldest
  EXPECT_TRUE(warnings.empty());
}

TEST_F(RunHistoryTest, ARunReadsBackAsItWasStored) {
  RunRecord r = RunAt(17);
  r.staff = 103;
  r.hat = 111;
  r.cards = {1, 29, 41};
  r.transcendences = {{"thundergod", 60, 12}};
  r.cause = "cannon_plus";
  r.seconds = 754.5;
  r.kills = {{"weak_ranged", 40}, {"boss_2_split", 3}};
  r.damage_dealt = 1234.5;
  r.damage_taken = 321.25;
  r.biggest_hit = 88;
  r.soul_orbs = 9;
  r.health = {100, 80.5f, 0};
  r.max_health = {100, 110, 110};
  r.health_step = 2;
  r.first_wave = 3;
  r.damage_by_wave = {10, 20.5};
  ASSERT_TRUE(RunHistory::Add(r));
  const std::vector<RunRecord> runs = RunHistory::Load();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].ToJson(), r.ToJson());
  EXPECT_EQ(runs[0].Kills(), 43);
  // A history edited up to the counters' top adds up to the top, not round to below zero.
  r.kills = {{"weak_ranged", std::numeric_limits<int32_t>::max()}, {"boss_2_split", 3}};
  EXPECT_EQ(r.Kills(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(runs[0].transcendences[0].card, 60);
  EXPECT_EQ(runs[0].transcendences[0].wave, 12);
}

TEST_F(RunHistoryTest, ADamagedValueIsPassedOverWithOneWarningAndNeverStopsARun) {
  struct Case {
    const char* stored;
    size_t readable;
  };
  const Case cases[] = {
      {"not json at all", 0},
      {"{\"wave\": 3}", 0},  // one run, not a list of them
      {"[{\"wave\": 4}, 7, {\"wave\": \"five\"}, {\"wave\": 6, \"kills\": {\"cannon\": 2}}]", 2},
      {"[{\"wave\": 4", 0},  // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_TRUE(SaveManager::SetValue(RunHistory::kKey, std::string(c.stored)));
    warnings.clear();
    const std::vector<RunRecord> runs = RunHistory::Load();
    EXPECT_EQ(runs.size(), c.readable);
    EXPECT_EQ(warnings.size(), 1u);
    // The next run is kept, with what could still be read after it.
    ASSERT_TRUE(RunHistory::Add(RunAt(30)));
    warnings.clear();
    const std::vector<RunRecord> after = RunHistory::Load();
    ASSERT_EQ(after.size(), c.readable + 1);
    EXPECT_EQ(after.front().wave, 30);
    EXPECT_TRUE(warnings.empty());
  }
  // A value the store itself cannot read (a wrong type) reads as no history, also with a warning.
  ASSERT_TRUE(SaveManager::SetValue(RunHistory::kKey, std::int32_t{5}));
  warnings.clear();
  EXPECT_TRUE(RunHistory::Load().empty());
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(RunHistory::Add(RunAt(2)));
  EXPECT_EQ(RunHistory::Load().size(), 1u);
}

}  // namespace
}  // namespace sw::test

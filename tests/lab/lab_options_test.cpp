/*
 * Feeds the lab's command line, its per-run arguments and environment, and its upgrade levels to
 * the functions that read or build them, and compares the results exactly, messages included. Most
 * of it works on values in memory. The last test goes through the disk: SeedStore writes a run's
 * folder, and SaveManager reads it back once the data folder points there. That folder is static
 * state shared by the whole process, so the test puts it back before it ends.
 */
#include "lab/lab_options.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "lab/lab_runner.h"
#include "lab/upgrade_levels.h"
#include "platform/files/files.h"
#include "save/save_manager.h"

namespace sw::lab {
namespace {

struct Case {
  std::vector<std::string> args;
  std::string error;  // empty: accepted
};

TEST(LabOptions, AcceptsGoodLinesAndNamesWhatIsWrongInOne) {
  // The second row is read again below as cases[1], so new rows must go after it. Two rules are
  // easy to miss here: an option given twice is refused even when both values agree, and --waves
  // is the number of the last wave, not a count, so start 5 with waves 8 passes while start 9 with
  // waves 3 does not.
  const std::vector<Case> cases = {
      {{"--runs", "200", "--out", "lab"}, ""},
      {{"--runs", "3", "--jobs", "2", "--seed", "40", "--start-wave", "5", "--waves", "8",
        "--policy", "skilled", "--upgrades", "u.json", "--out", "o"},
       ""},
      {{"--help"}, ""},
      {{"--out", "o"}, "--runs N is needed"},
      {{"--runs", "3"}, "--out DIR is needed"},
      {{"--runs", "0", "--out", "o"},
       "bad value for --runs: '0' (expected a whole number of at least 1)"},
      {{"--runs", "2x", "--out", "o"},
       "bad value for --runs: '2x' (expected a whole number of at least 1)"},
      {{"--runs", "2", "--jobs", "-1", "--out", "o"},
       "bad value for --jobs: '-1' (expected a whole number of at least 1)"},
      {{"--runs", "2", "--seed", "-4", "--out", "o"},
       "bad value for --seed: '-4' (expected a whole number of at least 0)"},
      {{"--runs", "2", "--policy", "greedy", "--out", "o"},
       "bad value for --policy: 'greedy' (expected simple, skilled or varied)"},
      {{"--runs", "2", "--out", ""}, "bad value for --out: it is empty"},
      {{"--runs", "2", "--out"}, "--out needs a value"},
      {{"--runs", "2", "--start-wave", "9", "--waves", "3", "--out", "o"},
       "--waves 3 ends before --start-wave 9"},
      {{"--runs", "2", "--out", "o", "--fast"}, "unknown option: --fast (see --help)"},
      {{"--runs", "2", "--out", "o", "--runs", "3"}, "--runs is given twice"},
      {{"--runs", "2", "--out", "o", "--seed", "1", "--seed", "1"}, "--seed is given twice"},
      {{"--runs", "2", "--start-wave", "46341", "--out", "o"},
       "bad value for --start-wave: '46341' (expected a whole number from 1 to 46340)"},
  };
  for (const Case& c : cases) {
    const LabParse r = ParseLabOptions(c.args);
    EXPECT_EQ(r.error, c.error) << testing::PrintToString(c.args);
  }
  const LabOptions o = ParseLabOptions(cases[1].args).options;
  EXPECT_EQ(o.runs, 3);
  EXPECT_EQ(o.jobs, 2);
  EXPECT_EQ(o.seed, 40u);
  EXPECT_EQ(o.start_wave, 5);
  EXPECT_EQ(o.waves, 8);
  EXPECT_EQ(o.policy, "skilled");
  EXPECT_EQ(o.upgrades, "u.json");
  EXPECT_EQ(o.out, "o");
}

TEST(LabOptions, EachRunIsTheGameHeadlessWithItsSeedAndTheLabsChoices) {
  const LabOptions o = ParseLabOptions({"--runs", "2", "--start-wave", "5", "--waves", "8",
                                        "--policy", "skilled", "--out", "o"})
                           .options;
  EXPECT_EQ(RunArguments(o, 42, "d", "r.json"),
            (std::vector<std::string>{"--headless", "--autoplay", "--seed", "42", "--data-dir", "d",
                                      "--report", "r.json", "--start-wave", "5", "--waves", "8",
                                      "--policy", "skilled"}));
  const LabOptions plain = ParseLabOptions({"--runs", "2", "--out", "o"}).options;
  // Two flags and three pairs (seed, data folder, report) make 2 + 3 * 2 = 8. Options left out of
  // the lab's line add nothing, where the three given above add 6 more.
  EXPECT_EQ(RunArguments(plain, 1, "d", "r").size(), 8u);
}

// A lab's runs reach no web leaderboard unless asked, whatever the lab's environment sets up.
TEST(LabOptions, TheRunsGetTheLeaderboardsSettingsOnlyWhenAsked) {
  std::vector<std::string> lab = {"HOME=/home/a", "SPELLWAVE_LEADERBOARD_URL=https://lb.example",
                                  "SPELLWAVE_LEADERBOARD_KEY=k", "SPELLWAVE_DATA=/d",
                                  "SPELLWAVE_LEADERBOARD_CA=/ca.pem"};
  // Has the shape of a process's environment: pointers into the strings of lab, ended by a null
  // pointer. The pointers hold only while lab is neither resized nor edited.
  std::vector<char*> environment;
  for (std::string& e : lab) environment.push_back(e.data());
  environment.push_back(nullptr);
  const LabParse plain = ParseLabOptions({"--runs", "2", "--out", "o"});
  // SPELLWAVE_DATA stays, so variables are dropped for being the leaderboard's and not for the
  // SPELLWAVE_ prefix. The others keep their order.
  EXPECT_EQ(RunEnvironment(plain.options, environment.data()),
            (std::vector<std::string>{"HOME=/home/a", "SPELLWAVE_DATA=/d"}));
  const LabParse asked = ParseLabOptions({"--runs", "2", "--leaderboard", "--out", "o"});
  ASSERT_TRUE(asked.ok()) << asked.error;
  EXPECT_EQ(RunEnvironment(asked.options, environment.data()), lab);
}

TEST(UpgradeLevels, KnownKeysWithinTheirLevelsOnly) {
  struct UpgradeCase {
    std::string text;
    std::string error;
  };
  // The top level belongs to the key: 3 is too many for atk_lvl, which ends at 2, but would be
  // fine for hp_lvl, which ends at 5. An empty object is valid, and a fraction is refused rather
  // than rounded.
  const std::vector<UpgradeCase> cases = {
      {R"({"atk_lvl": 2, "hp_lvl": 5})", ""},
      {R"({})", ""},
      {R"([1, 2])", "is not a JSON object of upgrade levels"},
      {R"({"atk_lvl": )", "is not a JSON object of upgrade levels"},
      {R"({"luck_lvl": 1})",
       "has an unknown upgrade \"luck_lvl\" (known: atk_lvl, atk_speed_lvl, speed_lvl, "
       "armor_lvl, stability_lvl, hp_lvl, crit_lvl, soul_orb_lvl)"},
      {R"({"atk_lvl": 3})", "gives \"atk_lvl\" 3 (expected a whole number from 0 to 2)"},
      {R"({"hp_lvl": -1})", "gives \"hp_lvl\" -1 (expected a whole number from 0 to 5)"},
      {R"({"hp_lvl": 1.5})", "gives \"hp_lvl\" 1.5 (expected a whole number from 0 to 5)"},
  };
  for (const UpgradeCase& c : cases) {
    UpgradeLevels levels;
    std::string error;
    EXPECT_EQ(ParseUpgradeLevels(c.text, levels, error), c.error.empty()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  UpgradeLevels levels;
  std::string error;
  ASSERT_TRUE(ParseUpgradeLevels(R"({"atk_lvl": 2, "hp_lvl": 5})", levels, error));
  EXPECT_EQ(levels, (UpgradeLevels{{"atk_lvl", 2}, {"hp_lvl", 5}}));
  EXPECT_EQ(FullUpgradeLevels().size(), 8u);
  EXPECT_EQ(FullUpgradeLevels().at("crit_lvl"), 5);
}

TEST(UpgradeLevels, SeedStoreWritesTheLevelsTheGameReadsInTheRunsFolder) {
  using Core::Management::SaveManager;
  // mkdtemp replaces the six X's in place, so it needs a writable string, and tmpl holds the real
  // folder name afterwards.
  std::string tmpl =
      (std::filesystem::temp_directory_path() / "spellwave-lab-seed-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  // Nothing has made run-0 at this point, so SeedStore must create the folder itself.
  const std::filesystem::path dir = std::filesystem::path(tmpl) / "run-0";
  std::string error;
  ASSERT_TRUE(SeedStore(dir, {{"atk_lvl", 2}, {"hp_lvl", 5}}, error)) << error;
  files::SetDataFolder(dir);
  SaveManager::ResetState();
  EXPECT_EQ(SaveManager::GetValue("atk_lvl", 0), 2);
  EXPECT_EQ(SaveManager::GetValue("hp_lvl", 0), 5);
  // This key was not seeded, so the default passed in comes back.
  EXPECT_EQ(SaveManager::GetValue("crit_lvl", 0), 0);
  // Undone before the folder is deleted, so that later tests in this process do not look for their
  // data there.
  files::SetDataFolder({});
  SaveManager::ResetState();
  files::DeleteFolder(dir.parent_path());
}

}  // namespace
}  // namespace sw::lab

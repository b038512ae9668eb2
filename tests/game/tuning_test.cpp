/*
 * Loads the game's tuning file and checks both that the shipped values hang together and that bad
 * input is refused with a precise message. The error cases start from the shipped JSON, spoil it
 * in memory and hand the text to ParseTuning, so they depend on that file being valid. LoadTuning
 * is used where the path itself matters: the shipped file, a missing file and a folder. Errors
 * come back in the TuningLoad result, prefixed with the path or origin given.
 */
#include "game/tuning.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/files/files.h"

namespace sw::game {
namespace {

using nlohmann::json;

// Parses the file anew on each call, so a case can change its copy without touching the next
// one's. EXPECT is used because ASSERT cannot return from a function that yields a value.
json Shipped() {
  std::string text;
  EXPECT_TRUE(files::ReadFile(DefaultTuningPath(), text));
  return json::parse(text);
}

TEST(Tuning, TheShippedFileHoldsEveryTemplate) {
  TuningLoad load = LoadTuning(DefaultTuningPath());
  // Must stop the test on failure, since the next line dereferences the tuning.
  ASSERT_TRUE(load.ok()) << load.error;
  const Tuning& t = *load.tuning;
  EXPECT_EQ(t.enemies.size(), kEnemyKinds.size());
  EXPECT_EQ(t.shots.size(), kShotKinds.size());
  // Enemies refer to their shots by key, so each key must exist in enemy_shots.
  for (const auto& [kind, enemy] : t.enemies) EXPECT_TRUE(t.enemy_shots.count(enemy.shot)) << kind;
  EXPECT_TRUE(t.Shot("projectile_explosive").is_explosive);
  EXPECT_TRUE(t.Enemy("cannon").is_cannon);
  EXPECT_GE(t.boss_2.generation, 1);
  // The floor's top sits near y = -4, where the mage stands.
  EXPECT_NEAR(t.arena.floor.center.y + t.arena.floor.size.y / 2, -4, 0.05);
  // At least two are also needed by the "platform list entry" case below, which spoils index 1.
  EXPECT_GE(t.arena.platforms.size(), 2u);
  EXPECT_LE(t.arena.platforms.size(), 3u);
}

struct BadCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*spoil)(json&);
  const char* expected;  // the error after "origin: "
};

// Expected texts quote the found value, so cases set their own numbers where they can; the hover
// range sets both ends for that reason. The shop case changes only epic_chance to 50, so it needs
// a shipped normal_chance above 50 to pass 100 together.
const BadCase kBadCases[] = {
    {"missing value", [](json& j) { j["enemies"]["cannon"].erase("max_hp"); },
     "/enemies/cannon/max_hp: missing"},
    {"missing object", [](json& j) { j.erase("arena"); }, "/arena: missing"},
    {"text for a number", [](json& j) { j["mage"]["max_hp"] = "100"; },
     "/mage/max_hp: expected a number, found text"},
    {"fraction for a whole number", [](json& j) { j["mage"]["proj_hits"] = 1.5; },
     "/mage/proj_hits: expected a whole number, found 1.5"},
    {"number for a flag", [](json& j) { j["enemies"]["weak_ranged"]["is_melee"] = 1; },
     "/enemies/weak_ranged/is_melee: expected true or false, found a number"},
    {"zero health", [](json& j) { j["boss_1"]["max_hp"] = 0; },
     "/boss_1/max_hp: must be above 0, found 0"},
    {"percent past 100", [](json& j) { j["mage"]["critical_chance"] = 120; },
     "/mage/critical_chance: must be from 0 to 100, found 120"},
    {"hover range upside down",
     [](json& j) {
       j["enemies"]["medium_ranged"]["enemy_height_min"] = 3;
       j["enemies"]["medium_ranged"]["enemy_height_max"] = 1;
     },
     "/enemies/medium_ranged/enemy_height_max: must not be below enemy_height_min (3), found 1"},
    {"unknown enemy shot", [](json& j) { j["enemies"]["cannon"]["shot"] = "laser"; },
     "/enemies/cannon/shot: names no shot of /enemy_shots: \"laser\""},
    {"short pair", [](json& j) { j["arena"]["floor"]["size"] = json::array({18}); },
     "/arena/floor/size: expected a pair of numbers [x, y]"},
    {"platform list entry", [](json& j) { j["arena"]["platforms"][1].erase("center"); },
     "/arena/platforms/1/center: missing"},
    {"boss generation 0", [](json& j) { j["boss_2"]["generation"] = 0; },
     "/boss_2/generation: must be from 1 to 3, found 0"},
    {"past the largest 32-bit real", [](json& j) { j["mage"]["speed"] = 1e300; },
     "/mage/speed: must be from 0 to 3.4028234663852886e+38, found 1e+300"},
    {"below the smallest 32-bit real",
     [](json& j) { j["enemies"]["cannon"]["enemy_height_min"] = -1e300; },
     "/enemies/cannon/enemy_height_min: must be from -3.4028234663852886e+38 to "
     "3.4028234663852886e+38, found -1e+300"},
    {"shop bands overlap", [](json& j) { j["shop"]["epic_chance"] = 50; },
     "/shop/epic_chance: normal_chance and epic_chance together must not pass 100"},
};

class TuningErrors : public ::testing::TestWithParam<BadCase> {};

// The whole message is compared: erasing the cannon's max_hp must give exactly "tuning.json:
// /enemies/cannon/max_hp: missing".
TEST_P(TuningErrors, OneLineNamesTheFileAndTheValue) {
  json j = Shipped();
  GetParam().spoil(j);
  TuningLoad load = ParseTuning(j.dump(), "tuning.json");
  EXPECT_FALSE(load.ok());
  EXPECT_EQ(load.error, std::string("tuning.json: ") + GetParam().expected);
  EXPECT_EQ(load.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, TuningErrors, ::testing::ValuesIn(kBadCases),
                         [](const auto& param_info) {
                           std::string n = param_info.param.name;
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "percent past 100" becomes "percent_past_100". Names must stay
                           // distinct after this replacement.
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(Tuning, TextThatIsNotJsonSaysWhere) {
  TuningLoad load = ParseTuning("{\"mage\": {\"speed\": 1,}", "tuning.json");
  EXPECT_FALSE(load.ok());
  // rfind from position 0 tests for a prefix, leaving the rest of the JSON library's wording free
  // to vary.
  EXPECT_EQ(load.error.rfind("tuning.json: not valid JSON: parse error at line 1", 0), 0u)
      << load.error;
  // Valid JSON is still refused when its top level is an array.
  EXPECT_FALSE(ParseTuning("[1, 2]", "t.json").ok());
}

TEST(Tuning, AFileThatIsNotThereIsNamed) {
  const auto missing = std::filesystem::temp_directory_path() / "spellwave-no-such-tuning.json";
  TuningLoad load = LoadTuning(missing);
  EXPECT_FALSE(load.ok());
  EXPECT_EQ(load.error, missing.string() + ": no such file");
  // A folder of that name is no file, not text that fails to parse.
  const auto folder = std::filesystem::temp_directory_path() / "spellwave-folder-tuning.json";
  std::filesystem::create_directories(folder);
  // A failed EXPECT does not end the test, so the folder is removed below even when the message
  // differs.
  EXPECT_EQ(LoadTuning(folder).error, folder.string() + ": is a folder, not a file");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sw::game

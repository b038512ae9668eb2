#include <cstdlib>

#include "leaderboard_fixture.h"

namespace sw::test {
namespace {

class LeaderboardSettingsTest : public LeaderboardTest {
 protected:
  void SetUp() override {
    LeaderboardTest::SetUp();
    Clear();
  }
  void TearDown() override {
    Clear();
    LeaderboardTest::TearDown();
  }
  static void Clear() {
    for (const char* v : {kLeaderboardUrlVariable, kLeaderboardKeyVariable,
                          kLeaderboardBoardVariable, kLeaderboardCaVariable})
      unsetenv(v);
  }
  void WriteFile(const std::string& text) {
    std::ofstream(dir / "data" / kLeaderboardSettingsFile) << text;
  }
};

TEST_F(LeaderboardSettingsTest, FileSetsEverythingAndEachVariableWins) {
  WriteFile(R"({"url": "https://lb.example.com/game/", "api_key": "k-file", "board_id": 3,
                "ca_file": "own-ca.pem"})");
  LeaderboardSettings s = LeaderboardSettings::Read();
  EXPECT_EQ(s.url, "https://lb.example.com/game");
  EXPECT_EQ(s.api_key, "k-file");
  EXPECT_EQ(s.board_id, 3);
  EXPECT_EQ(s.ca_file, (dir / "data" / "own-ca.pem").string());
  EXPECT_TRUE(s.IsSetUp());

  setenv(kLeaderboardUrlVariable, "https://127.0.0.1:8443", 1);
  setenv(kLeaderboardKeyVariable, "k-env", 1);
  setenv(kLeaderboardBoardVariable, " 12 ", 1);
  setenv(kLeaderboardCaVariable, "/etc/board-ca.pem", 1);
  s = LeaderboardSettings::Read();
  EXPECT_EQ(s.url, "https://127.0.0.1:8443");
  EXPECT_EQ(s.api_key, "k-env");
  EXPECT_EQ(s.board_id, 12);
  EXPECT_EQ(s.ca_file, "/etc/board-ca.pem");

  // A variable that is set but empty leaves the file's value.
  setenv(kLeaderboardKeyVariable, "", 1);
  EXPECT_EQ(LeaderboardSettings::Read().api_key, "k-file");
}

TEST_F(LeaderboardSettingsTest, BadValuesAreSkippedWithAWarningThatNamesNoSecret) {
  struct Case {
    const char* file;
    const char* board_variable;
    const char* warning;
    int board;  // what is left of the board number
  };
  for (const Case& c : {
           Case{R"({"url": "https://lb.example.com", "board_id": 4)", nullptr, "not a JSON object",
                0},
           Case{R"(["https://lb.example.com"])", nullptr, "not a JSON object", 0},
           Case{R"({"url": 5, "board_id": 4})", nullptr, "\"url\"", 4},
           Case{R"({"board_id": "4", "api_key": "k-Secret9"})", nullptr, "\"board_id\"", 0},
           Case{R"({"board_id": 4.5})", nullptr, "\"board_id\"", 0},
           Case{R"({"board_id": 4, "api_key": "k-Secret9"})", "four", kLeaderboardBoardVariable, 4},
       }) {
    SCOPED_TRACE(c.file);
    logs.clear();
    WriteFile(c.file);
    if (c.board_variable) setenv(kLeaderboardBoardVariable, c.board_variable, 1);
    LeaderboardSettings s = LeaderboardSettings::Read();
    unsetenv(kLeaderboardBoardVariable);
    EXPECT_TRUE(Logged(c.warning, LogLevel::Warning)) << AllLogs();
    EXPECT_EQ(AllLogs().find("k-Secret9"), std::string::npos);
    EXPECT_EQ(s.board_id, c.board);
  }
}

TEST_F(LeaderboardSettingsTest, AnAddressThatMayNotBeUsedSetsUpNoBoard) {
  for (const char* url : {"http://user:k-Secret9@lb.example.com/?api_key=k-Secret9",
                          "ftp://lb.example.com", "lb.example.com"}) {
    SCOPED_TRACE(url);
    logs.clear();
    setenv(kLeaderboardUrlVariable, url, 1);
    setenv(kLeaderboardKeyVariable, "k-Secret9", 1);
    LeaderboardSettings s = LeaderboardSettings::Read();
    EXPECT_FALSE(s.IsSetUp());
    EXPECT_TRUE(Logged("no web board is set up", LogLevel::Error)) << AllLogs();
    EXPECT_EQ(AllLogs().find("k-Secret9"), std::string::npos) << AllLogs();
  }
}

// A short key is a word of its own to be masked: inside another word it is that word.
TEST(LeaderboardRedact, OnlyTheKeyStandingAsAValueOfItsOwnIsMasked) {
  struct Case {
    const char* key;
    const char* text;
    const char* masked;
  };
  for (const Case& c : {
           Case{"ran", "rank 3 for ran", "rank 3 for ***"},
           Case{"ran", "api_key=ran&board_id=7", "api_key=***&board_id=7"},
           Case{"ran", "ran", "***"},
           Case{"ran", "(ran) ran. ran,ran", "(***) ***. ***,***"},
           Case{"ran", "grand random ran_1 ran-2 ranée", "grand random ran_1 ran-2 ranée"},
           Case{"k", "key k kept", "key *** kept"},
           Case{"#k!", "x#k!y", "x***y"},  // ends that no word continues
           Case{"a b", "form a+b, a+bc", "form ***, a+bc"},
       }) {
    SCOPED_TRACE(c.text);
    LeaderboardSettings s;
    s.api_key = c.key;
    EXPECT_EQ(s.Redact(c.text), c.masked);
  }
}

TEST(LeaderboardRedact, TheKeyGoesAsTypedAndAsAFormWritesIt) {
  LeaderboardSettings s;
  s.api_key = "a b&c";
  EXPECT_EQ(s.Redact("key a b&c, form a+b%26c, again a b&c"), "key ***, form ***, again ***");
  s.api_key.clear();
  EXPECT_EQ(s.Redact("nothing to hide"), "nothing to hide");
}

}  // namespace
}  // namespace sw::test

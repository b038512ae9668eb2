// The local board of 24 places: its store keys, entering results and what reads back.
#include "progression/scoreboard.h"

#include <gtest/gtest.h>

#include "progression_fixture.h"

namespace sw::test {
namespace {

using Scoreboards::Scoreboard;

class ScoreboardTest : public ProgressionTest {
 protected:
  /// Saves one result and keeps what the callback was given.
  void Save(Scoreboard& board, const std::string& name, int wave) {
    // The tests read returned and success straight after Save, so they count on the callback
    // having run by the time SaveScore returns.
    board.SaveScore(Scoreboard::Data(name, wave), [this](std::vector<Scoreboard::Data> b, bool ok) {
      returned = std::move(b);
      success = ok;
      ++callbacks;
    });
  }
  // The fallback "-" marks a key that was never written, which differs from a stored empty place,
  // "0;No Record".
  static std::string Place(int i) { return SaveManager::GetValue(Scoreboard::PlaceKey(i), "-"); }

  std::vector<Scoreboard::Data> returned;
  bool success = false;
  int callbacks = 0;
};

TEST_F(ScoreboardTest, AFreshBoardHoldsTwentyFourEmptyPlaces) {
  Scoreboards::ScoreboardManager::Init();
  Scoreboard* board = Scoreboards::ScoreboardManager::ScoreBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->BoardName(), "Local");
  ASSERT_EQ(board->LeaderboardData.size(), 24u);
  for (auto& d : board->LeaderboardData) {
    EXPECT_EQ(d.Username, "No Record");
    EXPECT_EQ(d.Score, 0);
  }
  EXPECT_FALSE(files::FileExists(StoreFile()));  // reading writes nothing
}

TEST_F(ScoreboardTest, ANameIsRaisedOnlyWhenBeatenAndAddedOtherwise) {
  Scoreboard board("Local", 24);
  Save(board, "A", 7);
  EXPECT_EQ(Place(0), "7;A");
  // The first save writes out the whole board, empty places included; key 24 lies one past the end
  // and stays unwritten.
  for (int i = 1; i < 24; ++i) EXPECT_EQ(Place(i), "0;No Record") << i;
  EXPECT_EQ(Place(24), "-");
  EXPECT_TRUE(success);
  ASSERT_EQ(returned.size(), 24u);

  Save(board, "A", 9);  // beats the entry: raised, no second A
  EXPECT_EQ(Place(0), "9;A");
  EXPECT_EQ(Place(1), "0;No Record");

  Save(board, "A", 5);  // does not beat it: a second entry below
  EXPECT_EQ(Place(0), "9;A");
  EXPECT_EQ(Place(1), "5;A");
  EXPECT_EQ(Place(2), "0;No Record");
  Save(board, "A", 5);  // an equal result is another entry too
  // A tie does not count as beating the entry, so the board now reads 9, 5, 5, all under the same
  // name.
  EXPECT_EQ(Place(2), "5;A");
  EXPECT_EQ(callbacks, 4);
  EXPECT_EQ(board.LeaderboardData.size(), 24u);
}

TEST_F(ScoreboardTest, AResultBelowTwentyFourOthersDropsOff) {
  // Fills the board from "33;P23" at place 0 down to "10;P0" at place 23, written to the store
  // before the board is constructed and reads it.
  for (int i = 0; i < 24; ++i)
    SaveManager::SetValue(Scoreboard::PlaceKey(i),
                          std::to_string(33 - i) + ";P" + std::to_string(23 - i));
  Scoreboard board("Local", 24);
  // 5 is below the lowest stored score, 10, so the result finds no place and P0 stays last.
  Save(board, "Late", 5);
  ASSERT_EQ(returned.size(), 24u);
  EXPECT_EQ(returned.front().Score, 33);
  EXPECT_EQ(returned.back().Username, "P0");
  for (auto& d : returned) EXPECT_NE(d.Username, "Late");
  // 50 goes in at the top and moves the others down one, which pushes out "10;P0" and leaves
  // "11;P1" at place 23.
  Save(board, "Best", 50);
  EXPECT_EQ(Place(0), "50;Best");
  EXPECT_EQ(Place(23), "11;P1");  // the lowest of the others went
}

TEST_F(ScoreboardTest, NamesReadBackUpToTheirFirstSeparator) {
  Scoreboard board("Local", 24);
  // The separator is also allowed inside a name, so the store keeps "3;a;b" whole, while reading
  // takes the score before the first separator and the name up to the next one. The callback
  // already delivers the shortened name.
  Save(board, "a;b", 3);
  EXPECT_EQ(Place(0), "3;a;b");
  EXPECT_EQ(returned[0].Username, "a");
  // An empty name is accepted as well, and 4 ranks above the 3 saved before it.
  Save(board, "", 4);
  EXPECT_EQ(Place(0), "4;");
  EXPECT_EQ(returned[0].Username, "");
  EXPECT_EQ(returned[0].Score, 4);
}

TEST_F(ScoreboardTest, ADamagedPlaceReadsAsEmpty) {
  SaveManager::SetValue("score_0", std::string("12;Ana"));
  // One place has a score that is not a number and the next has no separator. Each gives one
  // warning, while the 21 places that were never written give none, hence the total of 2.
  SaveManager::SetValue("score_1", std::string("lots;Bo"));
  SaveManager::SetValue("score_2", std::string("nothing"));
  Scoreboard board("Local", 24);
  EXPECT_EQ(board.LeaderboardData[0].Username, "Ana");
  EXPECT_EQ(board.LeaderboardData[0].Score, 12);
  for (int i : {1, 2}) {
    EXPECT_EQ(board.LeaderboardData[i].Username, "No Record");
    EXPECT_EQ(board.LeaderboardData[i].Score, 0);
  }
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(ScoreboardTest, AStoreThatRefusesTheWritesIsNotReportedAsSaved) {
  Scoreboard board("Local", 24);
  fs::create_directories(StoreFile().parent_path());
  // The tags are never closed, so the store file cannot be parsed. The callback must still come
  // exactly once, with false, so that a caller waiting for it gets an answer.
  ASSERT_TRUE(files::WriteFileAtomic(StoreFile(), "<Preferences><score_0>"));
  Save(board, "A", 7);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(success);
}

}  // namespace
}  // namespace sw::test

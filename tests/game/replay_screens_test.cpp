// The start screen's daily run and the game over's "Watch this run".
#include <gtest/gtest.h>

#include "game/screen_fixture.h"
#include "platform/core/random.h"
#include "platform/localization/localization.h"
#include "platform/ui/text.h"
#include "replay/session.h"

namespace sw::test {
namespace {

using ReplayScreens = ScreenTest;

TEST_F(ReplayScreens, TheDailyRunStartsTheRunSeededFromTheDay) {
  // The day is set before Load, as a count from 1 January 1970: 20454 days reach 1 January 2026
  // and 356 more reach 23 December. The seed is that date read as one number, 2026, 12, 23 giving
  // 20261223, both on the label and in Random.
  replay::SetSessionDay(20810);  // 2026-12-23
  Load();
  EXPECT_EQ(Ui("StartScreen/DailySeed")->GetComponent<ui::Text>()->text, "Seed 20261223");
  Localization::SelectLanguage("es");
  Frames(1);
  EXPECT_EQ(Ui("StartScreen/DailySeed")->GetComponent<ui::Text>()->text, "Semilla 20261223");
  Localization::SelectLanguage("en");
  Press(Ui("StartScreen/DailyRun"));
  Frames(1);
  EXPECT_FALSE(Ui("StartScreen")->activeSelf());
  EXPECT_EQ(waves().wave_number, 1);
  EXPECT_EQ(Random::seed(), 20261223u);
  // The session day is global and outlives the test, so the present day is put back for the tests
  // after it.
  replay::SetSessionDay(replay::TodayUtc());
}

TEST_F(ReplayScreens, WatchThisRunAsksForTheRecordingExceptInAReplay) {
  Load();
  Press(Ui("StartScreen/Play"));
  mage()->KillSelf();
  Frames(2);
  ASSERT_TRUE(Ui("GameOver")->activeSelf());
  Settle(Ui("GameOver/WatchRun"));
  struct Case {
    bool replaying;
    bool asked;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    // Cleared in each round, so a request can only come from the click of that round.
    replay::ClearWatchRequest();
    replay::SetReplaying(c.replaying);
    Click(Ui("GameOver/WatchRun"));
    EXPECT_EQ(replay::WatchRequested(), c.asked) << "replaying " << c.replaying;
  }
  // Both states are reset before the keyboard's turn: with replaying off the button may ask again,
  // and with no request left over the last check depends on the enter key alone.
  replay::SetReplaying(false);
  replay::ClearWatchRequest();
  // The keyboard reaches it too: down from the board's restart.
  Click(Ui("GameOver/NameScreen/Confirm"));
  ASSERT_TRUE(Ui("GameOver/Scoreboard/Board")->activeSelf());
  Key("downArrow");
  ASSERT_TRUE(Selected());
  EXPECT_EQ(Selected()->name, "WatchRun");
  Key("enter");
  EXPECT_TRUE(replay::WatchRequested());
  replay::ClearWatchRequest();
}

}  // namespace
}  // namespace sw::test

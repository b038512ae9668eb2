#include <gtest/gtest.h>

#include "game/screen_fixture.h"
#include "leaderboard/lb_controller.h"
#include "leaderboard/lb_watch_run.h"
#include "leaderboard/leaderboard_settings.h"
#include "leaderboard/ui_demo_leaderboard.h"
#include "platform/ui/text.h"
#include "progression/scoreboard_manager.h"
#include "replay/session.h"

namespace sw::test {
namespace {

using Core::Management::SaveManager;

class LeaderboardScreen : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    LeaderboardSettings::SetCurrent({});
  }
  void TearDown() override {
    ScreenTest::TearDown();
    LeaderboardSettings::SetCurrent({});
  }
  GameObject* Panel() { return Ui("LeaderboardPanel"); }
  std::string TextOf(const std::string& path) {
    GameObject* g = Ui(path);
    return g ? g->GetComponent<ui::Text>()->text : "(none)";
  }
  /// Down to the row of screen buttons, right to the leaderboard's, Enter.
  void OpenWithKeys() {
    Key("downArrow");
    Key("rightArrow");
    ASSERT_EQ(Selected()->name, "leaderboard");
    Key("enter");
    ASSERT_TRUE(Panel()->activeSelf());
  }
  std::vector<LB_Entry> Board(int n) {
    const char* names[] = {"Morgana", "Ael",  "Bramble", "Cinder", "Dusk", "Ember",
                           "Fen",     "Gale", "Hex",     "Iris",   "Jade", "Kestrel"};
    std::vector<LB_Entry> out;
    for (int i = 0; i < n; ++i) out.push_back({i + 1, names[i % 12], 24000 - 1700 * i});
    return out;
  }
};

// The local board beside the web board's place, which says in the player's words that there are
// no online scores; nothing names a setting a player never sees.
TEST_F(LeaderboardScreen, WithoutAWebBoardItShowsTheLocalBoardAndSaysSoAndBackReturns) {
  SaveManager::SetValue("score_0", std::string("31;Morgana"));
  SaveManager::SetValue("score_1", std::string("12;Zé"));
  Scoreboards::ScoreboardManager::Init();
  Load();
  OpenWithKeys();
  EXPECT_FALSE(Ui("StartScreen")->activeSelf());
  GameObject* notice = Ui("LeaderboardPanel/NotSetUp");
  ASSERT_TRUE(notice->activeSelf());
  EXPECT_EQ(TextOf("LeaderboardPanel/NotSetUp/Message"), "Online scores are not available.");
  for (const char* lang : {"en", "pt-BR", "es"}) {
    Localization::SelectLanguage(lang);
    for (const char* line : {"Message", "Hint"})
      EXPECT_EQ(TextOf(std::string("LeaderboardPanel/NotSetUp/") + line).find("SPELLWAVE"),
                std::string::npos)
          << lang << " " << line;
  }
  Localization::SelectLanguage("en");
  GameObject* local = Ui("LeaderboardPanel/LocalBoard");
  ASSERT_TRUE(local && local->activeInHierarchy());
  EXPECT_EQ(TextOf("LeaderboardPanel/LocalBoard/Row 1/Name"), "Morgana");
  EXPECT_EQ(TextOf("LeaderboardPanel/LocalBoard/Row 1/Wave"), "31");
  EXPECT_EQ(TextOf("LeaderboardPanel/LocalBoard/Row 2/Name"), "Zé");
  EXPECT_FALSE(Ui("LeaderboardPanel/LocalBoard/Row 3")->activeSelf());  // an empty place
  EXPECT_FALSE(Ui("LeaderboardPanel/LocalBoard/NoScores")->activeSelf());
  EXPECT_EQ(Selected()->name, "Back");
  for (const char* lang : {"en", "pt-BR", "es"}) {
    Localization::SelectLanguage(lang);
    Frames(1);
    ExpectTextsFit(lang);
  }
  Picture("leaderboard_not_set_up_es");
  Frames(10);
  Key("escape");
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_TRUE(Ui("StartScreen")->activeSelf());
  EXPECT_EQ(Selected()->name, "leaderboard");
}

TEST_F(LeaderboardScreen, KeysWalkTheRowsAndTheListFollows) {
  LeaderboardSettings settings;
  settings.url = "http://127.0.0.1:9";  // set up, so the panel lists; nothing answers
  LeaderboardSettings::SetCurrent(settings);
  Load();
  OpenWithKeys();
  EXPECT_FALSE(Ui("LeaderboardPanel/NotSetUp")->activeSelf());
  // Both boards: the local one, with no result yet, says so.
  ASSERT_TRUE(Ui("LeaderboardPanel/LocalBoard/NoScores"));
  EXPECT_TRUE(Ui("LeaderboardPanel/LocalBoard/NoScores")->activeSelf());
  EXPECT_FALSE(Ui("LeaderboardPanel/LocalBoard/Row 1")->activeSelf());
  auto* view = Panel()->GetComponent<UI_DemoLeaderboard>();
  view->OnLeaderboardUpdated(Board(20));
  Frames(20);  // the rows lay themselves out 0.2 s after they come
  ExpectTextsFit("twenty rows");
  Picture("leaderboard_rows_en");
  // From Back up through the list to the tabs above it, back down to its first row, and down
  // to its last row, which comes into view.
  for (int i = 0; i < 25; ++i) Key("upArrow");
  ASSERT_EQ(Selected()->transform().parent()->gameObject()->name, "Tabs") << Selected()->name;
  Key("downArrow");
  GameObject* top = Selected();
  ASSERT_TRUE(top->CompareTag(kLeaderBoardRowTag)) << top->name;
  EXPECT_EQ(top->GetComponentInChildren<ui::Text>()->text, "#1");
  for (int i = 0; i < 19; ++i) Key("downArrow");
  GameObject* last = Selected();
  ASSERT_TRUE(last->CompareTag(kLeaderBoardRowTag));
  Rect viewport = Ui("LeaderboardPanel/Viewport")->GetComponent<ui::RectTransform>()->ScreenRect();
  Rect row = last->GetComponent<ui::RectTransform>()->ScreenRect();
  EXPECT_LE(row.y + row.h, viewport.y + viewport.h + 1);
  EXPECT_EQ(last->GetComponentInChildren<ui::Text>()->text, "#20");
  Key("downArrow");
  EXPECT_EQ(Selected()->name, "Back");
}

// The "Today" tab asks for today's board of verified runs; "All time" for the ordinary one.
// Switching drops the other board's rows at once, and the tab shown stays for the next opening.
TEST_F(LeaderboardScreen, TheTodayTabAsksForTodaysBoardAndAllTimeForTheOrdinaryOne) {
  LeaderboardSettings settings;
  settings.url = "http://127.0.0.1:9";  // set up, so the panel lists; nothing answers
  LeaderboardSettings::SetCurrent(settings);
  Load();
  OpenWithKeys();
  ASSERT_TRUE(Ui("LeaderboardPanel/Tabs")->activeSelf());
  LB_Controller* controller = LB_Controller::instance.get();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->day, "");
  auto* view = Panel()->GetComponent<UI_DemoLeaderboard>();
  auto rows = [&] {
    int n = 0;
    for (Transform* child : view->layoutGroup->gameObject()->transform().children())
      if (child->gameObject()->CompareTag(kLeaderBoardRowTag) &&
          !child->gameObject()->isDestroying())
        ++n;
    return n;
  };
  view->OnLeaderboardUpdated(Board(5));
  Frames(1);
  EXPECT_EQ(rows(), 5);
  Press(Ui("LeaderboardPanel/Tabs/Today"));
  EXPECT_EQ(controller->day, replay::DayText(replay::TodayUtc()));
  EXPECT_EQ(rows(), 0);
  // Today's entries carry their runs: each row says "Watch", and a press fetches that run.
  std::vector<LB_Entry> today = Board(2);
  today[0].run = 11;
  today[1].run = 12;
  view->OnLeaderboardUpdated(today);
  Frames(20);
  EXPECT_EQ(rows(), 2);
  GameObject* first = nullptr;
  for (Transform* child : view->layoutGroup->gameObject()->transform().children())
    if (child->gameObject()->CompareTag(kLeaderBoardRowTag) && !first) first = child->gameObject();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->transform().Find("Watch"));
  EXPECT_TRUE(first->transform().Find("Watch")->gameObject()->activeSelf());
  Press(first);
  auto* watch = Panel()->GetComponent<LB_WatchRun>();
  ASSERT_NE(watch, nullptr);
  // The fetch itself is the client's (tested against the service); here it has begun.
  EXPECT_TRUE(watch->fetching());
  EXPECT_EQ(TextOf("LeaderboardPanel/RankLine"), "Loading...");
  for (const char* lang : {"en", "pt-BR", "es"}) {
    Localization::SelectLanguage(lang);
    Frames(1);
    ExpectTextsFit(lang);
  }
  Localization::SelectLanguage("en");
  Picture("leaderboard_today_en");
  Key("escape");
  ASSERT_EQ(Selected()->name, "leaderboard");
  Key("enter");
  ASSERT_TRUE(Panel()->activeSelf());
  EXPECT_EQ(controller->day, replay::DayText(replay::TodayUtc())) << "the tab stays";
  Press(Ui("LeaderboardPanel/Tabs/AllTime"));
  EXPECT_EQ(controller->day, "");
}

}  // namespace
}  // namespace sw::test

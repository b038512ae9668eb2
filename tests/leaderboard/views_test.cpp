#include "leaderboard/leader_board_entry_size_fitter.h"
#include "leaderboard/ui_demo_leaderboard.h"
#include "leaderboard/ui_demo_leaderboard_entry.h"
#include "leaderboard_fixture.h"
#include "platform/localization/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widget_factory.h"

namespace sw::test {
namespace {

class LeaderboardViews : public LeaderboardTest {
 protected:
  void SetUp() override {
    LeaderboardTest::SetUp();
    Localization::SelectLanguage("en");
  }
  /// A scene with a controller for `settings` and the list panel on a canvas.
  void Build(const LeaderboardSettings& settings, float match = 0.5f) {
    LoadController(settings, [this, match](Scene& s) {
      GameObject* canvas = ui::CreateCanvas(s, "Canvas");
      canvas->GetComponent<ui::Canvas>()->matchWidthOrHeight = match;
      menu = ui::CreateRect(s, canvas, "Menu", {0, 0, 400, 100});
      LeaderboardPanelSetup setup;
      setup.mainPanel = menu;
      board = BuildLeaderboardPanel(s, canvas, setup);
    });
  }
  std::vector<GameObject*> Rows() const {
    std::vector<GameObject*> out;
    for (Transform* t : board.view->layoutGroup->gameObject()->transform().children())
      if (t->gameObject()->CompareTag(kLeaderBoardRowTag) && !t->gameObject()->isDestroying())
        out.push_back(t->gameObject());
    return out;
  }
  static std::string Column(GameObject* row, const char* name) {
    return row->transform().Find(name)->gameObject()->GetComponent<ui::Text>()->text;
  }
  std::string RankLine() const { return board.view->rankText->text; }

  GameObject* menu = nullptr;
  LeaderboardPanel board;
};

std::string Reply(std::initializer_list<LB_Entry> entries) {
  json list = json::array();
  for (const LB_Entry& e : entries)
    list.push_back({{"rank", e.rank}, {"name", e.name}, {"points", e.points}});
  return json{{"entries", list}}.dump();
}

json Raw(const std::string& body) {
  return {{"kind", "raw"}, {"body", body}};
}

TEST_F(LeaderboardViews, RowsAndRankFollowTheBoardAndErrorsKeepTheRows) {
  TestService& s = StartService();
  const std::string board_reply =
      Reply({{1, "Ana", 900}, {2, kDemoRankUserName, 800}, {3, kDemoRankUserName, 100}});
  // The controller's own reload at creation, then the panel's when it is shown.
  s.Control({{"replies", {Raw(board_reply), Raw(board_reply)}}});
  Build(SettingsFor(s));
  board.panel->SetActive(true);
  EXPECT_FALSE(board.view->notSetUpNotice->activeSelf());
  ASSERT_TRUE(RunUntil([&] {
    return s.Requests(LB_GetAllScores::kPath).size() == 2 && Rows().size() == 3 &&
           Http::InFlight() == 0;
  }));
  RunFor(0.1f);
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Column(rows[0], "Rank"), "#1");
  EXPECT_EQ(Column(rows[0], "Name"), "Ana");
  EXPECT_EQ(Column(rows[0], "Score"), "900");
  EXPECT_EQ(Column(rows[2], "Name"), kDemoRankUserName);
  EXPECT_EQ(RankLine(), "You are Rank #3");  // the last entry of that name

  // An error reply: the rows stay, the log says so, there is no rank any more.
  s.Control({{"replies", {Raw(R"({"status": {"code": -4, "msg": "try later"}})")}}});
  LB_Controller::instance->ReloadLeaderboard();
  ASSERT_TRUE(RunUntil([&] { return Logged("ups something went wrong", LogLevel::Info); }));
  RunFor(0.3f);
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_EQ(RankLine(), "Sorry, can´t find a rank!");

  // An empty board keeps the rows too.
  s.Control({{"replies", {Raw(Reply({}))}}});
  LB_Controller::instance->ReloadLeaderboard();
  ASSERT_TRUE(RunUntil([&] { return s.Requests(LB_GetAllScores::kPath).size() == 4; }));
  RunFor(0.3f);
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_EQ(RankLine(), "Sorry, can´t find a rank!");

  // Back hides the panel, drops the rows and shows the main panel again.
  menu->SetActive(false);
  board.backButton->onClick.Invoke();
  Frame();
  EXPECT_FALSE(board.panel->activeSelf());
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_TRUE(Rows().empty());
}

TEST_F(LeaderboardViews, ShowingAgainKeepsOneSubscriptionAndSaysWhenNoBoardIsSetUp) {
  Build(LeaderboardSettings{});
  for (int i = 0; i < 2; ++i) {
    board.panel->SetActive(true);
    Frame();
    board.panel->SetActive(false);
    Frame();
  }
  board.panel->SetActive(true);
  EXPECT_EQ(LB_Controller::OnUpdatedScores.Count(), 1u);
  EXPECT_TRUE(board.view->notSetUpNotice->activeSelf());
  EXPECT_EQ(RankLine(), "");
  const std::string notice =
      Column(board.view->notSetUpNotice.get(), "Message");  // localized, and plain about it
  EXPECT_EQ(notice, Localization::GetText("Leaderboard", "not_set_up"));
  EXPECT_NE(notice.find("No web leaderboard"), std::string::npos);

  // One rebuild, not one a showing: a second would leave the first batch on its way out.
  LB_Controller::OnUpdatedScores.Invoke(Entries({{1, "Ana", 5}, {2, "Bo", 4}}));
  int spawned = 0;
  for (Transform* t : board.view->layoutGroup->gameObject()->transform().children())
    spawned += t->gameObject()->CompareTag(kLeaderBoardRowTag);
  EXPECT_EQ(spawned, 2);
}

// Rows span the screen less the list's margins of 20 each side; the columns take a quarter,
// a half and a quarter, in the row's canvas units.
struct Screen {
  int width, height;
  float match;   // the canvas's width/height blend
  float row;     // the row's width in canvas units
  float row_px;  // on screen
};

class LeaderboardRowWidths : public LeaderboardViews, public testing::WithParamInterface<Screen> {};

TEST_P(LeaderboardRowWidths, RowsSpanTheScreenLessTheMargins) {
  const Screen& sc = GetParam();
  Devices::SetScreenSize(sc.width, sc.height);
  Build(LeaderboardSettings{}, sc.match);
  board.panel->SetActive(true);
  board.view->OnLeaderboardUpdated(Entries({{1, "Ana", 900}, {2, "Bo", 800}}));
  RunFor(UIDemoLeaderboardEntry::kLayoutDelay + 0.05f);
  ui::ApplyLayouts(*engine->scene(), Devices::screenSize());
  for (GameObject* row : Rows()) {
    auto* rt = row->GetComponent<ui::RectTransform>();
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, sc.row);
    EXPECT_NEAR(rt->ScreenRect().w, sc.row_px, 0.01);
    auto col = [&](const char* name) {
      return row->transform().Find(name)->gameObject()->GetComponent<ui::RectTransform>();
    };
    EXPECT_FLOAT_EQ(col("Rank")->sizeDelta.x, sc.row / 4);
    EXPECT_FLOAT_EQ(col("Name")->sizeDelta.x, sc.row / 2);
    EXPECT_FLOAT_EQ(col("Score")->sizeDelta.x, sc.row / 4);
    EXPECT_FLOAT_EQ(col("Rank")->anchoredPosition.x, 10);
    EXPECT_FLOAT_EQ(col("Name")->anchoredPosition.x, 10 + sc.row / 4);
    EXPECT_FLOAT_EQ(col("Score")->anchoredPosition.x, sc.row * 3 / 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, LeaderboardRowWidths,
                         testing::Values(
                             // One canvas unit a pixel: 760 wide, columns 190, 380 and 190.
                             Screen{800, 1080, 1.0f, 760, 760},
                             // Half scale: the row still spans the screen.
                             Screen{960, 540, 0.5f, 1880, 940}));

}  // namespace
}  // namespace sw::test

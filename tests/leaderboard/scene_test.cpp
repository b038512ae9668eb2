#include "game/leaderboard_scene.h"
#include "leaderboard/demo_script_upload.h"
#include "leaderboard/ui_demo_leaderboard.h"
#include "leaderboard_fixture.h"
#include "platform/localization/localization.h"
#include "platform/sdl/video.h"
#include "platform/ui/canvas_drawer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace sw::test {
namespace {

// The "Leaderboard" scene as a player sees it, drawn by the headless video, against a board
// of twelve players.
class LeaderboardScene : public LeaderboardTest {
 protected:
  void SetUp() override {
    LeaderboardTest::SetUp();
    Localization::SelectLanguage("en");
    VideoSettings vs;
    vs.headless = true;
    vs.draw_only_for_screenshots = true;  // the screenshot draws its own frame
    ASSERT_TRUE(video.Open(vs));
    video.Install(*engine);
    video.AddOverlay([this](Painter& p) {
      if (engine && engine->scene()) DrawCanvases(*engine->scene(), p);
    });
  }
  void TearDown() override {
    video.Close();  // lets go of the engine's hook while the engine is there
    engine.reset();
    LeaderboardTest::TearDown();
  }
  GameObject* Find(const char* name) const { return engine->scene()->Find(name); }
  Video video;
};

TEST_F(LeaderboardScene, DemonstrationUploadsRenamesReloadsAndListsTwelvePlayers) {
  TestService& s = StartService();
  // Eleven players; the demonstration's store makes the twelfth.
  json rows = json::array();
  const char* names[] = {"Morgana", "Ael",  "Bramble", "Cinder", "Dusk", "Ember",
                         "Fen",     "Gale", "Hex",     "Iris",   "Jade"};
  for (int i = 0; i < 11; ++i) rows.push_back({names[i], 24000 - 1700 * i});
  s.Control({{"boards", {{std::to_string(kBoard), rows}}}});
  LeaderboardSettings::SetCurrent(SettingsFor(s));
  engine->RegisterScene(game::kLeaderboardScene, game::BuildLeaderboardScene);
  engine->LoadScene(game::kLeaderboardScene);
  Frame();

  GameObject* start = Find("StartPanel");
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->transform().Find("NotSetUp")->gameObject()->activeSelf());
  // The start panel's button is selected first and opens the list.
  ui::EventSystem* events = ui::EventSystem::current();
  ASSERT_NE(events->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(events->currentSelectedGameObject()->name, "OkButton");
  events->SendSubmit();
  Frame();
  EXPECT_FALSE(start->activeSelf());
  GameObject* panel = Find("LeaderboardPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(events->currentSelectedGameObject()->name, "Back");

  // Past the demonstration's reload at 10 s: the renamed user is on the board and in the log.
  RunFor(DemoScriptUpload::kReloadDelay + 0.5f);
  ASSERT_TRUE(RunUntil([&] { return Http::InFlight() == 0; }));
  RunFor(0.3f);
  EXPECT_EQ(s.Requests(LB_GetAllScores::kPath).size(), 3u);  // controller, panel, script
  // The rename may arrive before the store (then it finds no one to rename): either way the
  // stored score is ninth.
  EXPECT_TRUE(Logged("Rank: 9; Name: DemoUser", LogLevel::Info)) << AllLogs();
  EXPECT_TRUE(Logged("; Points: 11110", LogLevel::Info)) << AllLogs();
  auto* view = panel->GetComponent<UI_DemoLeaderboard>();
  auto* list = view->layoutGroup->GetComponent<ui::RectTransform>();
  std::vector<GameObject*> rows_shown;
  for (Transform* t : list->gameObject()->transform().children())
    if (t->gameObject()->CompareTag(kLeaderBoardRowTag) && !t->gameObject()->isDestroying())
      rows_shown.push_back(t->gameObject());
  ASSERT_EQ(rows_shown.size(), 12u);
  EXPECT_EQ(view->rankText->text, "Sorry, can´t find a rank!");

  // The picture stays in the working folder (the build folder under ctest) for review.
  ASSERT_TRUE(video.SaveScreenshot("leaderboard_board.png"));
  // Every row is whole on the screen, inside the list's viewport, under the one before.
  const Rect viewport = list->ParentRect()->ScreenRect();
  float last_bottom = viewport.y;
  for (GameObject* row : rows_shown) {
    Rect r = row->GetComponent<ui::RectTransform>()->ScreenRect();
    EXPECT_GE(r.y, last_bottom);
    EXPECT_LE(r.y + r.h, viewport.y + viewport.h);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.w, 1920);
    last_bottom = r.y + r.h;
  }

  // Back returns to the start panel and drops the rows.
  events->SendSubmit();
  Frame();
  EXPECT_TRUE(start->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(events->currentSelectedGameObject()->name, "OkButton");
}

}  // namespace
}  // namespace sw::test

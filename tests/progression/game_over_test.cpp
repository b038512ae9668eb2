// The game-over screen: saving the typed name and the wave, the board's rows, the countdown
// label and the restart.
#include <gtest/gtest.h>

#include "game/highscores_manager.h"
#include "gameplay/restart_game.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/highscore.h"
#include "progression/steam_leaderboard_viewer.h"
#include "progression_fixture.h"

namespace sw::test {
namespace {

// Wires a game-over screen by hand: Build creates the objects and assigns the references, and
// Start loads the scene and runs one frame so the components have started. The raw pointers belong
// to the scene Build last filled and must not be used once another scene has replaced it.
class GameOverTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    Scoreboards::ScoreboardManager::Init();
  }

  ui::Text* Label(Scene& s, const std::string& name, GameObject* parent) {
    GameObject* g = s.CreateObject(name, parent);
    g->AddComponent<ui::RectTransform>();
    return g->AddComponent<ui::Text>();
  }
  ui::Button* TabButton(Scene& s, const std::string& name, GameObject* parent) {
    GameObject* g = s.CreateObject(name, parent);
    g->AddComponent<ui::RectTransform>();
    g->AddComponent<ui::Image>();
    // Build never assigns the viewer's worldTxt and countryTxt, though the tests read them; the
    // viewer has to get them from the label under each button.
    Label(s, name + " label", g);
    return g->AddComponent<ui::Button>();
  }
  GameObject* Screen(Scene& s, const std::string& name, bool shown) {
    GameObject* g = s.CreateObject(name, canvas);
    g->SetActive(shown);
    return g;
  }

  void Build(Scene& s) {
    // The wave cycle's object stays hidden: only its wave number is read here.
    GameObject* waves = s.CreateObject("WaveManager");
    waves->SetActive(false);
    wave_manager = waves->AddComponent<WaveManager>();

    GameObject* over = s.CreateObject("Game over", canvas);
    restart = over->AddComponent<RestartGame>();
    restart->wave_manager = wave_manager;
    restart->input_name = Label(s, "Name", over);
    // Name entry and loading begin shown and the board hidden, so a successful save has to flip
    // all three and the checks cannot pass on an untouched screen.
    restart->nameScreen = Screen(s, "Name entry", true);
    restart->loadingScreen = Screen(s, "Loading", true);
    restart->notLoadScreen = Screen(s, "Could not load", false);
    restart->scoreboardScreen = Screen(s, "Board", false);

    GameObject* group = s.CreateObject("Scoreboard", over);
    restart->Scoreboard = group;
    viewer = group->AddComponent<SteamLeaderboardViewer>();
    viewer->worldBtn = TabButton(s, "World", group);
    viewer->countryBtn = TabButton(s, "Country", group);
    viewer->restartBtn = TabButton(s, "Restart", group);
    viewer->refreshing = s.CreateObject("Refreshing", group);
    viewer->wave_manager = wave_manager;
    // Three rows leave room for filled and empty ones side by side.
    for (int i = 0; i < 3; ++i) viewer->highscore_text.emplace_back(Label(s, "Row", group));
  }
  void Start() {
    Load([this](Scene& s) { Build(s); });
    Frames(1);
  }
  // Counts from 0, while the rank in the text counts from 1: Row(0) begins with "1.".
  std::string Row(int i) { return viewer->highscore_text[static_cast<size_t>(i)]->text; }
  static bool Shown(const Ref<GameObject>& g) { return g->activeSelf(); }

  WaveManager* wave_manager = nullptr;
  RestartGame* restart = nullptr;
  SteamLeaderboardViewer* viewer = nullptr;
};

TEST_F(GameOverTest, TheBoardScreenWaitsForTheBoardWithOnlyTheWorldTab) {
  Start();
  EXPECT_EQ(Row(0), "1. Fetching...");
  EXPECT_EQ(Row(2), "3. Fetching...");
  EXPECT_EQ(viewer->countryTxt->text, "Country");
  // The open tab's label is tinted and the other is white, so the colours tell which tab is
  // selected.
  EXPECT_EQ(viewer->worldTxt->color, (Color{0.8862745f, 0.23921569f, 0.23921569f, 1}));
  EXPECT_EQ(viewer->countryTxt->color, Color::White());
  viewer->countryBtn->onClick.Invoke();  // no country board: the tab does not switch
  EXPECT_EQ(viewer->countryTxt->color, Color::White());
  EXPECT_EQ(events->currentSelectedGameObject(), viewer->restartBtn->gameObject());
}

TEST_F(GameOverTest, SavingPutsTheNameAndWaveOnTheBoardAndShowsIt) {
  Start();
  wave_manager->wave_number = 1;
  restart->input_name->text = "Ana";
  restart->SaveScore();
  // The store keeps the wave first, then the name, split by a semicolon; the row turns them round,
  // so "1;Ana" reads "1. Ana......1".
  EXPECT_EQ(SaveManager::GetValue("score_0", ""), "1;Ana");
  EXPECT_EQ(Row(0), "1. Ana......1");
  EXPECT_EQ(Row(1), "2. No Record");
  EXPECT_FALSE(Shown(restart->nameScreen));
  EXPECT_FALSE(Shown(restart->loadingScreen));
  EXPECT_FALSE(Shown(restart->notLoadScreen));
  EXPECT_TRUE(Shown(restart->scoreboardScreen));
  // Once the board is in, both tabs and the refreshing sign are hidden.
  EXPECT_FALSE(viewer->worldBtn->gameObject()->activeSelf());
  EXPECT_FALSE(viewer->countryBtn->gameObject()->activeSelf());
  EXPECT_FALSE(viewer->refreshing->activeSelf());

  // The higher wave ranks first, so 4 pushes Ana's 1 down to the second row. An empty name is
  // accepted and leaves nothing between the rank and the dots.
  wave_manager->wave_number = 4;
  restart->input_name->text = "";
  restart->SaveScore();
  EXPECT_EQ(Row(0), "1. ......4");
  EXPECT_EQ(Row(1), "2. Ana......1");
}

TEST_F(GameOverTest, AResultTheStoreRefusedShowsTheNotice) {
  Start();
  // Nothing has been saved yet, so the folder may not exist.
  fs::create_directories(StoreFile().parent_path());
  // The elements are never closed, so the store cannot be parsed and the save fails. The test
  // stops if this file cannot be written, because the save would then succeed.
  ASSERT_TRUE(files::WriteFileAtomic(StoreFile(), "<Preferences><score_0>"));
  wave_manager->wave_number = 3;
  restart->SaveScore();
  EXPECT_TRUE(Shown(restart->notLoadScreen));
  EXPECT_FALSE(Shown(restart->scoreboardScreen));
  EXPECT_FALSE(Shown(restart->nameScreen));
  // The rows keep their first text, since a failed save does not fetch the board.
  EXPECT_EQ(Row(0), "1. Fetching...");
}

TEST_F(GameOverTest, RestartDeletesThePreviousSaveFileAndLoadsTheGameScene) {
  int game_loads = 0;
  // Registered before Restart asks for the scene by this name; the builder only counts its loads.
  engine->RegisterScene("SampleScene", [&](Scene&) { ++game_loads; });
  Start();
  SaveManager::SetValue("soul_orbs", 12);
  // The two stores hold different amounts, so reading 12 at the end shows that only the previous
  // file was deleted and its 5 was not taken over.
  WritePrevious({{"soul_orbs", "5"}});
  restart->Restart();
  Frames(1);
  EXPECT_EQ(game_loads, 1);
  EXPECT_EQ(scene().name(), "SampleScene");
  EXPECT_FALSE(files::FileExists(PreviousFile()));
  EXPECT_EQ(SaveManager::GetValue("soul_orbs", 0), 12);

  // Without the file only the scene is loaded.
  engine->LoadScene("Test");
  Frames(1);
  // Looked up in the scene now loaded, as the component used above went away with its own scene.
  scene().FindObjectOfType<RestartGame>()->Restart();
  Frames(1);
  EXPECT_EQ(game_loads, 2);
  // A missing previous file is an ordinary case and must not be warned about.
  EXPECT_TRUE(warnings.empty());
}

// With the time scale at 0, a countdown on game time would stand still, so a label that moves
// shows it uses real time.
TEST_F(GameOverTest, TheCountdownRunsOnRealTimeWhileTheGameIsPaused) {
  Highscore* countdown = nullptr;
  ui::Text* reached = nullptr;
  Load([&](Scene& s) {
    Build(s);
    GameObject* g = s.CreateObject("Highscores", canvas);
    auto* hm = g->AddComponent<HighscoresManager>();
    countdown = g->AddComponent<Highscore>();
    countdown->time_text = Label(s, "Time", g);
    hm->wave_manager = wave_manager;
    hm->highscore_before_text = reached = Label(s, "Reached", g);
    for (int i = 0; i < 2; ++i) hm->highscore_text.emplace_back(Label(s, "Row", g));
    // Set while the scene is built, so the number is there when the manager first shows it.
    wave_manager->wave_number = 17;
  });
  Time::SetTimeScale(0);
  Frames(1);
  EXPECT_EQ(reached->text, "17");
  // The reference was not assigned above: the manager finds the countdown on its own object.
  EXPECT_EQ(scene().FindObjectOfType<HighscoresManager>()->highscore_manager.get(), countdown);
  EXPECT_EQ(scene().FindObjectOfType<HighscoresManager>()->highscore_text[1]->text,
            "2. Fetching...");
  // With the frame already run this makes 60, at 60 frames a second.
  Frames(59);  // one second of real time
  EXPECT_EQ(countdown->time_text->text, "1");
  Frames(120);
  // The last step may carry the time a little below zero, but the label still reads "0".
  EXPECT_LE(countdown->update_time, 0);
  EXPECT_EQ(countdown->time_text->text, "0");
  const float stopped = countdown->update_time;
  Frames(10);
  // Exact equality is meant: once the time has run out it is no longer written, so ten more frames
  // leave the same value.
  EXPECT_EQ(countdown->update_time, stopped);
}

}  // namespace
}  // namespace sw::test

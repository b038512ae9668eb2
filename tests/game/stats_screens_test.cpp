// The statistics beside the game-over screen and the run history of the start screen, as they
// look in each language (no text overflows; pictures in screens/) and as the keyboard, the
// gamepad and the mouse use them.
#include <gtest/gtest.h>

#include <cmath>

#include "game/run_statistics.h"
#include "game/screen_fixture.h"
#include "game/stats_panel.h"
#include "platform/ui/text.h"
#include "progression/run_history.h"

namespace sw::test {
namespace {

class StatsScreens : public ScreenTest {
 protected:
  void InLanguages(const std::string& picture, const GameObject* within = nullptr) {
    for (const char* lang : {"en", "pt-BR", "es"}) {
      Localization::SelectLanguage(lang);
      Frames(1);
      ExpectTextsFit(picture + " " + lang, within);
      Picture(picture + "_" + lang);
    }
    Localization::SelectLanguage("en");
    Frames(1);
  }
  std::string TextOf(const std::string& path) {
    GameObject* g = Ui(path);
    return g ? g->GetComponent<ui::Text>()->text : "(none)";
  }
  /// A long run with the longest names the panels show: every kind killed, a dozen
  /// transcendences, health that falls and climbs over many waves.
  static RunRecord LongRun(int wave) {
    RunRecord r;
    r.date = "2026-12-23 21:40";
    r.wave = wave;
    r.staff = 106;
    r.hat = 114;
    r.cause = "strong_ranged_plus_plus";
    r.seconds = 3725;
    const char* kinds[] = {"weak_ranged",  "medium_ranged_plus", "strong_ranged_plus_plus",
                           "cannon_plus",  "weak_ranged_end",    "boss_1",
                           "boss_2_split", "medium_ranged",      "cannon_plus_plus"};
    int n = 400;
    for (const char* k : kinds) r.kills[k] = n -= 37;
    r.damage_dealt = 123456.5;
    r.damage_taken = 9876.25;
    r.biggest_hit = 4321;
    r.soul_orbs = 1234;
    for (int i = 0; i < 30; ++i) r.cards.push_back(i % 10);
    for (int i = 0; i < 12; ++i) r.transcendences.push_back({"x", 60 + i * 2, 5 + i * 4});
    for (int i = 0; i < 120; ++i) {
      r.max_health.push_back(100.0f + static_cast<float>(i));
      r.health.push_back(60.0f + 40.0f * std::sin(static_cast<float>(i) * 0.2f));
    }
    r.first_wave = 1;
    for (int i = 0; i < wave; ++i) r.damage_by_wave.push_back(50.0 * i * i);
    return r;
  }
};

TEST_F(StatsScreens, TheGameOverScreenShowsTheRunsStatisticsAndChartsInEveryLanguage) {
  Load();
  StartRun();
  // A fight the panels can show: health going down and up over a few seconds of play, kills
  // of three kinds over three waves, and a transcendence.
  GameObject* kinds[] = {scene().CreateObject("strong_ranged_plus_plus"),
                         scene().CreateObject("cannon_plus"), scene().CreateObject("boss_1")};
  PlayerStats* p = mage();
  p->invulnerable = true;
  p->atk_damage = 0;
  for (int wave = 1; wave <= 3; ++wave) {
    if (wave > 1) RunEvents::WaveStarted.Invoke(wave, 0);
    for (int i = 0; i < 6; ++i) {
      p->hp = p->max_hp * (0.95f - 0.1f * static_cast<float>(i + wave));
      Frames(40);
      RunEvents::EnemyDamaged.Invoke(kinds[0], 40.0f * wave, 40.0f * wave);
      RunEvents::EnemyKilled.Invoke(kinds[i % 3]);
    }
  }
  RunEvents::WaveEnded.Invoke(3);
  RunEvents::Transcended.Invoke("colossus");
  for (GameObject* g : kinds) scene().Destroy(g);
  p->invulnerable = false;
  p->KillSelf();
  Frames(2);
  ASSERT_TRUE(Ui("GameOver")->activeSelf());
  EXPECT_EQ(TextOf("GameOver/RunFigures/killsValue"), "18");
  EXPECT_EQ(TextOf("GameOver/RunFigures/damage_dealtValue"), "1440");
  EXPECT_EQ(TextOf("GameOver/RunCharts/LastWave"), "Wave 3");
  EXPECT_EQ(TextOf("GameOver/RunCharts/Transcendence 1"), "Colossus (wave 3)");
  InLanguages("game_over_stats");
  // The figures stay beside the board once the name is in.
  Key("enter");
  ASSERT_TRUE(Ui("GameOver/Scoreboard/Board")->activeSelf());
  EXPECT_TRUE(Ui("GameOver/RunFigures")->activeInHierarchy());
  ExpectTextsFit("game over board with statistics");
  Picture("game_over_stats_board");
}

TEST_F(StatsScreens, TheRunHistoryNewestFirstWithEveryDevice) {
  for (int wave = 1; wave <= static_cast<int>(RunHistory::kMaxRuns); ++wave) {
    RunRecord r = LongRun(wave);
    r.cause = wave % 2 ? "cannon_plus_plus" : "gave_up";
    ASSERT_TRUE(RunHistory::Add(r));
  }
  Load();
  // Keyboard: the history button is reached from the start control.
  GameObject* opener = Ui("StartScreen/history");
  ASSERT_TRUE(opener);
  EXPECT_TRUE(Reachable(Ui("StartScreen/Play")->GetComponent<ui::Selectable>())
                  .count(opener->GetComponent<ui::Selectable>()));
  Press(opener);
  GameObject* screen = Ui("HistoryScreen");
  ASSERT_TRUE(screen->activeSelf());
  ASSERT_EQ(Selected(), Ui("HistoryScreen/Runs/Viewport/List/Run 1"));
  EXPECT_EQ(TextOf("HistoryScreen/Runs/Viewport/List/Run 1/Wave"), "Wave 50");
  EXPECT_EQ(TextOf("HistoryScreen/RunCharts/LastWave"), "Wave 50");
  EXPECT_EQ(TextOf("HistoryScreen/RunFigures/causeValue"), "Gave up");
  // Every row and the back button by directions alone.
  EXPECT_EQ(Reachable(Selected()->GetComponent<ui::Selectable>()), WidgetsOn(screen));
  EXPECT_EQ(WidgetsOn(screen).size(), RunHistory::kMaxRuns + 1);
  InLanguages("run_history", screen);

  Key("downArrow");
  EXPECT_EQ(Selected()->name, "Run 2");
  EXPECT_EQ(TextOf("HistoryScreen/RunCharts/LastWave"), "Wave 49");
  EXPECT_EQ(TextOf("HistoryScreen/RunFigures/causeValue"), "Crimson Cannon beetle");
  // The mouse picks a row; Escape goes back to the history button.
  Click(Ui("HistoryScreen/Runs/Viewport/List/Run 4"));
  EXPECT_EQ(TextOf("HistoryScreen/RunCharts/LastWave"), "Wave 47");
  Frames(10);
  Key("escape");
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_TRUE(Ui("StartScreen")->activeSelf());
  EXPECT_EQ(Selected(), opener);

  // The gamepad: the south button opens it again.
  Frame([] { Devices::ConnectGamepad(1); });
  Frame([] { Devices::SetGamepadButton(GamepadButton::South, true); });
  Frame([] { Devices::SetGamepadButton(GamepadButton::South, false); });
  ASSERT_TRUE(screen->activeSelf());
  Frame([] { Devices::SetGamepadButton(GamepadButton::DpadDown, true); });
  Frame([] { Devices::SetGamepadButton(GamepadButton::DpadDown, false); });
  EXPECT_EQ(Selected()->name, "Run 2");
}

TEST_F(StatsScreens, AnEmptyHistorySaysSoAndHoldsTheFocusOnBack) {
  Load();
  Press(Ui("StartScreen/history"));
  GameObject* screen = Ui("HistoryScreen");
  ASSERT_TRUE(screen->activeSelf());
  // It says there are no runs yet, and shows no statistics of a run that never was.
  EXPECT_TRUE(Ui("HistoryScreen/NoRuns")->activeSelf());
  for (const char* part : {"Runs", "RunFigures", "RunCharts"})
    EXPECT_FALSE(Ui(std::string("HistoryScreen/") + part)->activeSelf()) << part;
  EXPECT_EQ(Selected(), Ui("HistoryScreen/Back"));
  InLanguages("run_history_empty", screen);
  // The first run stored shows on the next visit, with its statistics.
  Frames(10);
  Key("escape");
  ASSERT_TRUE(RunHistory::Add(LongRun(3)));
  Press(Ui("StartScreen/history"));
  EXPECT_FALSE(Ui("HistoryScreen/NoRuns")->activeSelf());
  for (const char* part : {"Runs", "RunFigures", "RunCharts"})
    EXPECT_TRUE(Ui(std::string("HistoryScreen/") + part)->activeSelf()) << part;
  EXPECT_EQ(TextOf("HistoryScreen/RunCharts/LastWave"), "Wave 3");
}

}  // namespace
}  // namespace sw::test

// Every screen of the game scene as it is drawn, at 1920 x 1080 (interface at 100 % and 150 %)
// and at 1280 x 720 (150 %): no control or panel is drawn over another; each menu or panel shown
// during a run lies over the HUD (and the inventory strip) behind a backdrop, never under them;
// before a run and after it neither shows.
#include <gtest/gtest.h>

#include "game/screen_fixture.h"
#include "items/shop_manager.h"
#include "items/transcendence.h"
#include "progression/run_history.h"

namespace sw::test {
namespace {

using Core::Management::SaveManager;

struct Display {
  int width, height;
  int scale;  // index of the interface scale setting
  const char* name;
};

class ScreenLayers : public ScreenTest, public ::testing::WithParamInterface<Display> {
 protected:
  ScreenLayers() {
    screen_width = GetParam().width;
    screen_height = GetParam().height;
  }
  GameObject* Part(const std::string& path) { return Ui("OptionsScreen/Panel/" + path); }

  /// What a screen leaves of the run's own parts, the HUD and the owned items' strip.
  enum class Behind {
    Play,     // both shown: play is under way
    Covered,  // both under the screen's backdrop
    Shop,     // the HUD under the shop's backdrop, the owned items over it
    Hidden,   // neither: no run, or the run is over
  };

  /// Nothing overlaps on the screen shown, and what lies behind it is as `behind` says.
  void Check(const std::string& screen, Behind behind) {
    Frames(1);
    const Vec2 size{static_cast<float>(screen_width), static_cast<float>(screen_height)};
    const std::string where = screen + " at " + GetParam().name;
    std::string all;
    for (const std::string& f : Overlapping(scene(), size)) all += "\n  " + f;
    EXPECT_TRUE(all.empty()) << where << ":" << all;
    std::vector<const GameObject*> run_parts = {Find("HUD")};
    if (behind != Behind::Shop) run_parts.push_back(Ui("Inventory"));
    if (behind != Behind::Play) {
      all.clear();
      for (const std::string& f : ShownOf(scene(), size, run_parts, behind != Behind::Hidden))
        all += "\n  " + f;
      EXPECT_TRUE(all.empty()) << where << ", shown over it or through it:" << all;
    }
    Picture("layers_" + screen + "_" + GetParam().name);
  }
  void Open(const std::string& path, const std::string& screen) {
    Press(Ui(path));
    Frames(10);  // Back listens a moment after a window is shown
    Check(screen, Behind::Hidden);
    Key("escape");
    ASSERT_TRUE(Ui("StartScreen")->activeSelf()) << screen;
  }
  GameObject* FirstCard() {
    for (Transform* t : Ui("ShopPanel")->transform().children())
      if (t->gameObject()->CompareTag("ShopCard") && !t->gameObject()->isDestroying())
        return t->gameObject();
    return nullptr;
  }
};

TEST_P(ScreenLayers, EveryScreenKeepsItsControlsApartAndCoversTheHud) {
  SaveManager::SetValue("interface_scale", GetParam().scale);
  RunRecord run;
  run.date = "2026-12-23 21:40";
  run.wave = 12;
  run.cause = "cannon_plus";
  ASSERT_TRUE(RunHistory::Add(run));
  Load();
  Check("start", Behind::Hidden);
  Open("StartScreen/HowToPlay", "how_to_play");
  Open("StartScreen/upgrades", "upgrades");
  Open("StartScreen/encyclopedia", "encyclopedia");
  Open("StartScreen/leaderboard", "leaderboard");
  Open("StartScreen/history", "history");
  Press(Ui("StartScreen/options"));
  Frames(10);
  Check("options", Behind::Hidden);
  Press(Part("TabAccess"));
  Check("options_access", Behind::Hidden);
  Press(Part("Controls"));
  Frames(10);
  Check("controls", Behind::Hidden);
  Key("escape");  // back to the options
  Frames(10);
  Key("escape");
  ASSERT_TRUE(Ui("StartScreen")->activeSelf());

  Press(Ui("StartScreen/Play"));
  Frames(10);
  ASSERT_GT(waves().wave_number, 0);
  Check("hud", Behind::Play);
  mage()->cards_plus = 6;
  EndWave();
  Check("shop", Behind::Shop);
  // The next purchase passes the vampire's mark and, with the dealer's, brings two
  // transcendences' panels.
  mage()->life_steal = 0.4f;
  Press(FirstCard());
  Frames(1);
  ASSERT_TRUE(Transcendence::OnScreen);
  Check("transcendence", Behind::Covered);
  // The purchase brings two: the second one's panel hides the first one's words.
  std::vector<Transcendence*> panels = scene().FindObjectsOfType<Transcendence>();
  ASSERT_EQ(panels.size(), 2u);
  const Vec2 size{static_cast<float>(screen_width), static_cast<float>(screen_height)};
  EXPECT_LT(ShowingThrough(scene(), size, panels.front()->gameObject()), 0.06f);
  // Once the newer one is closed the older one shows whole.
  Key("enter");
  Frames(2);
  panels = scene().FindObjectsOfType<Transcendence>();
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_GT(ShowingThrough(scene(), size, panels.front()->gameObject()), 0.99f);
  // Each panel closes on its own.
  for (int i = 0; i < 10 && Transcendence::OnScreen; ++i) {
    Key("enter");
    Frames(2);
  }
  ASSERT_FALSE(Transcendence::OnScreen);
  Key("escape");
  Check("pause", Behind::Covered);
  Press(Ui("PauseScreen/Panel/Options"));
  Frames(10);
  Check("pause_options", Behind::Covered);
  Press(Part("GiveUp"));
  Check("give_up", Behind::Covered);
  Key("leftArrow");
  Key("enter");
  Frames(3);
  ASSERT_TRUE(Ui("GameOver")->activeSelf());
  Check("game_over", Behind::Hidden);
  Settle(Selected());  // a press of the fight's last moment saves no name
  Key("enter");
  ASSERT_TRUE(Ui("GameOver/Scoreboard/Board")->activeSelf());
  Check("game_over_board", Behind::Hidden);
}

INSTANTIATE_TEST_SUITE_P(Displays, ScreenLayers,
                         ::testing::Values(Display{1920, 1080, 0, "1920x1080"},
                                           Display{1920, 1080, 2, "1920x1080_150"},
                                           Display{1280, 720, 2, "1280x720_150"}),
                         [](const auto& display) { return std::string(display.param.name); });

}  // namespace
}  // namespace sw::test

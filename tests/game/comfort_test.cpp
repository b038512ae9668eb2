// The comfort and accessibility settings in the game scene: stored and restored with the other
// options, and each one's effect on play and on the screens.
#include "game/comfort.h"

#include <gtest/gtest.h>

#include <string>

#include "game/screen_fixture.h"
#include "gameplay/enemy_stats.h"
#include "gameplay/player_controller.h"
#include "gameplay/ranged_behavior.h"
#include "items/shop_manager.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/toggle.h"

namespace sw::test {
namespace {

using Core::Options;
using Core::Management::SaveManager;

// Checks each comfort setting along its whole way: from the save store into the static Options
// values and the widgets, and from there into play and onto the screens. Tests of stored values
// write them before Load(), since loading the scene is what reads them. Tests of a change in
// mid-game go through the options widgets or the setters and look for the effect a frame or so
// later. Shared helpers reach the parts of the options panel, spawn an enemy and count the mage's
// shots. A second fixture derived from this one walks through the screens in a small window at
// every interface scale.
class Comfort : public ScreenTest {
 protected:
  GameObject* Part(const std::string& path) { return Ui("OptionsScreen/Panel/" + path); }
  Options& options() { return *Ui("OptionsScreen")->GetComponent<Options>(); }
  bool IsOn(const char* toggle) { return Part(toggle)->GetComponent<ui::Toggle>()->isOn; }
  // Starts from the start screen, so Load() has to come first.
  void OpenAccessPage() {
    Press(Ui("StartScreen/options"));
    Frames(10);
    Press(Part("TabAccess"));
  }
  /// A copy of an enemy template in the arena, started.
  EnemyStats* SpawnEnemy() {
    GameObject* e = scene().Instantiate(scene().FindTemplate("weak_ranged"), {0, 2, 0}, 0);
    Frames(1);
    return e->GetComponent<EnemyStats>();
  }
  // A running total of how often the shooting sound was heard, so tests compare two readings.
  // Without a clip it stays at 0, and a check for new shots then fails instead of crashing.
  int Shots() {
    const AudioClip* clip = mage()->GetComponent<PlayerController>()->shoot_audio;
    return clip ? Heard(clip->name()) : 0;
  }
};

TEST_F(Comfort, SettingsAreStoredAndComeBackAndOddValuesGiveTheDefaults) {
  struct Case {
    int scale_stored;  // what the store holds for "interface_scale"
    int scale_loaded;
  };
  // 1 and 2 are valid choices and come back as stored; 3 and -1 lie outside the list on either
  // side and load as 0.
  for (const Case c : {Case{2, 2}, Case{1, 1}, Case{3, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.scale_stored);
    SaveManager::SetValue("interface_scale", c.scale_stored);
    SaveManager::SetValue("screen_shake", false);
    SaveManager::SetValue("colorblind_mode", true);
    SaveManager::SetValue("hold_to_fire", true);
    Load();
    EXPECT_EQ(Options::InterfaceScaleIndex, c.scale_loaded);
    // The dropdown is checked beside the static value, because the two could disagree: the setting
    // might load while the screen shows something else.
    EXPECT_EQ(Part("interface_scale")->GetComponent<ui::Dropdown>()->value(), c.scale_loaded);
    EXPECT_FALSE(Options::ScreenShakeActivated);
    EXPECT_FALSE(IsOn("screen_shake"));
    EXPECT_TRUE(Options::ColorBlindActivated && IsOn("colorblind_mode"));
    EXPECT_TRUE(Options::HoldToFire && IsOn("hold_to_fire"));
    // Absent keys: the game's usual look.
    EXPECT_TRUE(Options::HitFlashesActivated && Options::DamageNumbersActivated);
    EXPECT_TRUE(IsOn("hit_flashes") && IsOn("damage_numbers"));
  }
  // A value of the wrong type in the store reads as the default too.
  SaveManager::SetValue("interface_scale", std::string("large"));
  SaveManager::SetValue("damage_numbers", std::string("no"));
  Load();
  EXPECT_EQ(Options::InterfaceScaleIndex, 0);
  EXPECT_TRUE(Options::DamageNumbersActivated);
}

TEST_F(Comfort, TheAccessPageSetsEachSettingAtOnceWithTheMouseAndStoresIt) {
  Load();
  Click(Ui("StartScreen/options"));
  Click(Part("TabAccess"));
  ASSERT_TRUE(Part("screen_shake")->activeInHierarchy());
  // Turning to a tab must also hide the rows of the page before it.
  EXPECT_FALSE(Part("sfx_volume")->activeInHierarchy());
  Click(Part("screen_shake"));
  Click(Part("hit_flashes"));
  Click(Part("damage_numbers"));
  Click(Part("colorblind_mode"));
  Click(Part("hold_to_fire"));
  EXPECT_FALSE(Options::ScreenShakeActivated || Options::HitFlashesActivated ||
               Options::DamageNumbersActivated);
  EXPECT_TRUE(Options::ColorBlindActivated && Options::HoldToFire);
  auto* scale = Part("interface_scale")->GetComponent<ui::Dropdown>();
  Click(Part("interface_scale"));
  ASSERT_TRUE(scale->IsExpanded());
  // The open list names its entries by index from 0, so "Item 1" is the second choice.
  Click(scale->list()->transform().Find("Panel/Item 1")->gameObject());
  EXPECT_EQ(Options::InterfaceScaleIndex, 1);
  Frames(1);
  // The scaler takes up the new index during a frame, which is why one is run first; index 1
  // stands for a factor of 1.25.
  EXPECT_FLOAT_EQ(Find("Canvas")->GetComponent<game::InterfaceScaler>()->applied(), 1.25f);
  // Each default given here is the opposite of the expected value, so a key that was never written
  // fails the check.
  EXPECT_FALSE(SaveManager::GetValue("screen_shake", true));
  EXPECT_FALSE(SaveManager::GetValue("hit_flashes", true));
  EXPECT_FALSE(SaveManager::GetValue("damage_numbers", true));
  EXPECT_TRUE(SaveManager::GetValue("colorblind_mode", false));
  EXPECT_TRUE(SaveManager::GetValue("hold_to_fire", false));
  EXPECT_EQ(SaveManager::GetValue("interface_scale", 0), 1);
}

TEST_F(Comfort, KeyboardAndGamepadReachTheAccessPageAndBackOpensOnTheFirstPage) {
  Load();
  Press(Ui("StartScreen/options"));
  Frames(10);
  Key("upArrow");  // from the first row up to its tab
  EXPECT_EQ(Selected(), Part("TabGeneral"));
  Key("rightArrow");
  Key("enter");
  EXPECT_EQ(Selected(), Part("TabAccess"));
  ASSERT_TRUE(Part("screen_shake")->activeInHierarchy());
  Key("downArrow");
  EXPECT_EQ(Selected(), Part("screen_shake"));
  Key("enter");
  EXPECT_FALSE(Options::ScreenShakeActivated);
  // Every control of the page is one walk from the close tab.
  EXPECT_EQ(Reachable(Part("Close")->GetComponent<ui::Selectable>()),
            WidgetsOn(Ui("OptionsScreen")));
  Frame([] { Devices::ConnectGamepad(1); });
  // Five steps down from screen_shake, where the keyboard left the selection, end on hold_to_fire.
  for (int i = 0; i < 5; ++i) {
    // Press and release take a frame each, so that every pass counts as a new press and not as one
    // long hold.
    Frame([] { Devices::SetGamepadButton(GamepadButton::DpadDown, true); });
    Frame([] { Devices::SetGamepadButton(GamepadButton::DpadDown, false); });
  }
  EXPECT_EQ(Selected(), Part("hold_to_fire"));
  Frame([] { Devices::SetGamepadButton(GamepadButton::South, true); });
  Frame([] { Devices::SetGamepadButton(GamepadButton::South, false); });
  EXPECT_TRUE(Options::HoldToFire);
  // Leaves the screen on the access page on purpose; opening it again must show the first page
  // with its first row selected.
  Key("escape");
  Press(Ui("StartScreen/options"));
  EXPECT_TRUE(Part("sfx_volume")->activeInHierarchy());
  EXPECT_FALSE(Part("screen_shake")->activeInHierarchy());
  EXPECT_EQ(Selected(), Part("sfx_volume"));
}

TEST_F(Comfort, AFingerAloneTurnsTheAccessPageAndItsSettings) {
  Load();
  // The position is worked out once and copied into both steps, so the finger lifts where it came
  // down even if the touch moves the layout. Both steps must use the same finger number, and the
  // last frame lets the result take effect.
  const auto tap = [this](GameObject* g) {
    const Vec2 at = ScreenCentre(g);
    Frame([at] { Devices::TouchDown(9, at); });
    Frame([at] { Devices::TouchUp(9, at); });
    Frames(1);
  };
  Frame([] { Devices::SetTouchscreen(true); });
  tap(Ui("StartScreen/options"));
  ASSERT_TRUE(Ui("OptionsScreen")->activeSelf());
  tap(Part("TabAccess"));
  ASSERT_TRUE(Part("damage_numbers")->activeInHierarchy());
  tap(Part("damage_numbers"));
  EXPECT_FALSE(Options::DamageNumbersActivated);
  tap(Part("TabGeneral"));
  EXPECT_FALSE(Part("damage_numbers")->activeInHierarchy());
  EXPECT_TRUE(Part("particles")->activeInHierarchy());
}

TEST_F(Comfort, ScreenShakeMovesTheCameraOnlyWhileOn) {
  for (const bool shake : {true, false}) {
    SCOPED_TRACE(shake);
    SaveManager::SetValue("screen_shake", shake);
    Load();
    StartRun();
    auto* camera = Find("Main Camera")->GetComponent<game::CameraShake>();
    ASSERT_NE(camera, nullptr);
    // Taken before the hit, as the point from which every offset is measured.
    const Vec3 rest = camera->restPosition();
    mage()->TakeDamage(20);
    mage()->invulnerable = true;  // no further hits
    float farthest = 0;
    for (int i = 0; i < 20; ++i) {
      Frames(1);
      const Vec3 at = camera->transform().position();
      // Keeps the largest sideways or vertical offset seen. A single sample could fall on a moment
      // when the shaking camera passes close to its rest position.
      farthest = std::max(farthest, std::hypot(at.x - rest.x, at.y - rest.y));
    }
    if (shake) {
      EXPECT_GT(farthest, 0.01f);
      Frames(60);  // it fades out
      // An exact comparison: once the shake has faded the camera must be back at its rest
      // position, with no small remainder that could add up over many hits.
      EXPECT_EQ(camera->transform().position().x, rest.x);
      EXPECT_EQ(camera->transform().position().y, rest.y);
    } else {
      // Exactly 0, since with the setting off the camera may not move at all.
      EXPECT_EQ(farthest, 0);
    }
  }
}

TEST_F(Comfort, TurningShakeOffMidShakeStillsTheCameraAtOnce) {
  Load();
  StartRun();
  auto* camera = Find("Main Camera")->GetComponent<game::CameraShake>();
  mage()->TakeDamage(30);
  mage()->invulnerable = true;
  Frames(3);
  // Makes sure a shake is still under way; otherwise the checks below would pass without anything
  // having been stopped.
  ASSERT_GT(camera->trauma, 0);
  options().SetScreenShake(false);
  Frames(1);
  EXPECT_EQ(camera->transform().position().x, camera->restPosition().x);
  EXPECT_EQ(camera->transform().position().y, camera->restPosition().y);
}

TEST_F(Comfort, HitFlashesAndDamageNumbersFollowTheirSettings) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    SaveManager::SetValue("hit_flashes", on);
    SaveManager::SetValue("damage_numbers", on);
    Load();
    EnemyStats* enemy = SpawnEnemy();
    ASSERT_NE(enemy, nullptr);
    auto* picture = enemy->GetComponentInChildren<SpriteRenderer>();
    // A copy, so the blink can't change the colour it is compared with.
    const Color before = picture->color;
    enemy->GetComponent<RangedBehavior>()->BlinkHit();
    if (on) {
      EXPECT_EQ(picture->color.g, 0);  // red
    } else {
      EXPECT_EQ(picture->color.r, before.r);
      EXPECT_EQ(picture->color.g, before.g);
      EXPECT_EQ(picture->color.b, before.b);
    }
    // The scene may hold other world texts already, so the test looks at the difference: one more
    // with numbers on, none with them off.
    const size_t numbers = scene().FindObjectsOfType<WorldText>().size();
    enemy->RemoveHP(2);
    EXPECT_EQ(scene().FindObjectsOfType<WorldText>().size(), numbers + (on ? 1 : 0));
  }
}

TEST_F(Comfort, HeldAutomaticFireShootsOnlyWhileHeldOnEveryDevice) {
  struct Device {
    const char* name;
    std::function<void(bool)> hold;
  };
  // Each entry turns "hold" and "let go" into the input of its device, so one loop can run the
  // same steps for all three. Connecting the gamepad or the touchscreen is part of the step, as
  // each pass begins with a newly loaded scene.
  const Device devices[] = {
      {"keyboard", [](bool down) { Devices::SetKey("q", down); }},
      {"gamepad",
       [](bool down) {
         Devices::ConnectGamepad(1);
         Devices::SetGamepadButton(GamepadButton::North, down);
       }},
      {"touch",
       [](bool down) {
         Devices::SetTouchscreen(true);
         if (down)
           Devices::TouchDown(5, {1600, 800});
         else
           Devices::TouchUp(5, {1600, 800});
       }},
  };
  for (const Device& d : devices) {
    SCOPED_TRACE(d.name);
    SaveManager::SetValue("hold_to_fire", true);
    Load();
    StartRun();
    const int start = Shots();
    // A second with nothing held comes first, to show that the shots counted later come from the
    // hold.
    Frames(60);
    const int idle = Shots();
    EXPECT_EQ(idle, start) << "nothing held, nothing fired";
    Frame([&d] { d.hold(true); });
    Frames(60);
    const int held = Shots();
    EXPECT_GT(held, idle);
    EXPECT_TRUE(mage()->GetComponent<PlayerController>()->toggle_auto_attack);
    Frame([&d] { d.hold(false); });
    // Gives the release two frames to take effect before the count is read, so a last shot in that
    // time is not held against it.
    Frames(2);
    const int released = Shots();
    Frames(60);
    EXPECT_EQ(Shots(), released) << "released, no more shots";
    EXPECT_FALSE(mage()->GetComponent<PlayerController>()->toggle_auto_attack);
  }
  // Back to toggling: one press turns automatic fire on for good.
  SaveManager::SetValue("hold_to_fire", false);
  Load();
  StartRun();
  Key("q");
  Key("q");
  const int before = Shots();
  Frames(60);
  EXPECT_GT(Shots(), before);
}

TEST_F(Comfort, ColourBlindShotsSwitchAtOnceAndArePictured) {
  SaveManager::SetValue("colorblind_mode", true);
  Load();
  StartRun();
  // Keeps the mage alive through the wait and through the enemy shots placed below.
  mage()->invulnerable = true;
  // Time for the mage to have shots of its own in the air, which the check on `mine` depends on.
  Frames(90);
  // Enemy shots of every kind over the arena, beside the mage's own.
  float x = -5;
  for (const char* kind : {"small", "large", "cannonball", "boss"}) {
    if (GameObject* t = scene().FindTemplate(std::string("enemy_shot_") + kind))
      scene().Instantiate(t, {x, 1.5f, 0}, -90);
    // Moves on even when a kind has no template, so the others keep their places: -5, -3.4, -1.8
    // and -0.2.
    x += 1.6f;
  }
  Frames(2);
  ASSERT_GE(scene().FindGameObjectsWithTag("ProjectileEnemy").size(), 3u);
  // Returns how many pictured shots carry the tag, and the names of those whose sprite does not
  // match the current setting. It reads the setting at each call, so the same check serves with
  // the mode on and off.
  auto shots_look = [this](const char* tag) {
    std::string faults;
    int n = 0;
    for (GameObject* g : scene().FindGameObjectsWithTag(tag)) {
      auto* r = g->GetComponentInChildren<SpriteRenderer>();
      if (!r) continue;
      ++n;
      // The length test keeps a bare "_cb" from counting: something must stand before the ending.
      const bool safe = r->sprite.size() > 3 && r->sprite.ends_with("_cb");
      if (safe != Options::ColorBlindActivated) faults += " " + r->sprite;
    }
    return std::make_pair(n, faults);
  };
  auto [mine, mine_faults] = shots_look("Projectile");
  // An empty fault list would also come from having no shots at all, so there must be at least
  // one.
  EXPECT_GT(mine, 0);
  EXPECT_EQ(mine_faults, "");
  Picture("play_colorblind");
  options().SetColorBlind(false);
  // Shots already in flight have to change their sprite within this one frame, not just those
  // fired later.
  Frames(1);
  EXPECT_EQ(shots_look("Projectile").second, "");
  EXPECT_EQ(shots_look("ProjectileEnemy").second, "");
}

TEST_F(Comfort, TheAccessPageFitsInEveryLanguage) {
  Load();
  OpenAccessPage();
  auto* language = Part("language")->GetComponent<ui::Dropdown>();
  for (const char* lang : {"en", "pt-BR", "es"}) {
    const auto& all = Localization::Languages();
    // The dropdown works by position in this list, so the code is looked up here and the test does
    // not depend on the order of the languages.
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].code == lang) language->SetValue(static_cast<int>(i));
    Frames(1);
    ExpectTextsFit(lang);
    Picture(std::string("options_access_") + lang);
  }
}

// At 1280 x 720, every screen at every interface scale: nothing drawn past the screen's edges
// and no text out of its box.
class ComfortSmallScreen : public Comfort {
 protected:
  // The size is set in the constructor because it runs before SetUp and before any Load().
  ComfortSmallScreen() {
    screen_width = 1280;
    screen_height = 720;
  }
  // Runs a frame first so the layout has settled, then gathers all the faults into one message, so
  // a single run shows everything that sticks out.
  void ExpectFits(const std::string& where) {
    Frames(1);
    const Vec2 screen{1280, 720};
    std::string all;
    for (const std::string& f : OffScreen(scene(), screen)) all += "\n  " + f;
    EXPECT_TRUE(all.empty()) << where << " off the screen:" << all;
    ExpectTextsFit(where);
  }
};

TEST_F(ComfortSmallScreen, EveryScreenFitsAtEveryScale) {
  for (int scale = 0; scale < Options::kInterfaceScaleCount; ++scale) {
    const std::string at = std::to_string(scale);
    // A fresh load for each scale, as the pass before ended on the game over screen.
    Load();
    // Chosen as the player would; it applies at once.
    Part("interface_scale")->GetComponent<ui::Dropdown>()->SetValue(scale);
    ASSERT_EQ(Options::InterfaceScaleIndex, scale);
    ExpectFits("start " + at);
    Press(Ui("StartScreen/options"));
    ExpectFits("options " + at);
    // The scale reaches the canvases: the options panel is drawn that much larger.
    const Rect panel = Ui("OptionsScreen/Panel")->GetComponent<ui::RectTransform>()->ScreenRect();
    // The panel is 900 wide in a 1920 layout, so 600 pixels here at factor 1 and 750 at 1.25, give
    // or take one pixel.
    EXPECT_NEAR(panel.w, 900 * (1280.0f / 1920) * Options::InterfaceScale(), 1) << at;
    Frames(10);
    Press(Part("TabAccess"));
    ExpectFits("options access " + at);
    // Pictures are taken only at index 2, the last scale.
    if (scale == 2) Picture("options_access_150_1280x720");
    Key("escape");
    Press(Ui("StartScreen/upgrades"));
    Frames(10);  // Back listens a moment after a window is shown
    ExpectFits("upgrades " + at);
    // Proves that the window really opened; if it had not, the fit check would have measured the
    // start screen again.
    ASSERT_FALSE(Ui("StartScreen")->activeSelf());
    Key("escape");
    Press(Ui("StartScreen/encyclopedia"));
    Frames(10);  // Back listens a moment after a window is shown
    ExpectFits("encyclopedia " + at);
    ASSERT_FALSE(Ui("StartScreen")->activeSelf());
    Key("escape");
    Press(Ui("StartScreen/leaderboard"));
    Frames(10);  // Back listens a moment after a window is shown
    ExpectFits("leaderboard " + at);
    ASSERT_FALSE(Ui("StartScreen")->activeSelf());
    Key("escape");
    Press(Ui("StartScreen/history"));
    Frames(10);
    ExpectFits("history " + at);
    ASSERT_FALSE(Ui("StartScreen")->activeSelf());
    Key("escape");
    // All the windows must have closed again before the run can be started from here.
    ASSERT_TRUE(Ui("StartScreen")->activeSelf());
    Press(Ui("StartScreen/Play"));
    Frames(10);
    // A wave number above 0 shows that the run has begun, so it is the play screen that gets
    // measured.
    ASSERT_GT(waves().wave_number, 0);
    ExpectFits("hud " + at);
    if (scale == 2) Picture("hud_150_1280x720");
    // The shop between waves, then one card bought to go on.
    EndWave();
    ExpectFits("shop " + at);
    if (scale == 2) Picture("shop_150_1280x720");
    GameObject* card = nullptr;
    // The loop runs on to the end, but the test on `card` keeps the first one found.
    for (Transform* t : Ui("ShopPanel")->transform().children())
      if (t->gameObject()->CompareTag("ShopCard") && !card) card = t->gameObject();
    ASSERT_NE(card, nullptr);
    Press(card);
    Frames(2);
    // The shop has to be gone before Escape is pressed, so that the key opens the pause screen.
    ASSERT_FALSE(ShopManager::OnScreen);
    Key("escape");
    ExpectFits("pause " + at);
    if (scale == 2) Picture("pause_150_1280x720");
    Press(Part("GiveUp"));
    ExpectFits("give up " + at);
    // Moves the selection to the answer that confirms giving up, which ends the run and brings the
    // game over screen.
    Key("leftArrow");
    Key("enter");
    Frames(3);
    ExpectFits("game over " + at);
    if (scale == 2) Picture("game_over_150_1280x720");
    Key("enter");  // the name as it is, and the board beside the run's figures
    // Without this check the last measurement could pass on a screen where the board never
    // appeared.
    ASSERT_TRUE(Ui("GameOver/Scoreboard/Board")->activeSelf());
    ExpectFits("game over board " + at);
  }
}

}  // namespace
}  // namespace sw::test

// The screens and the HUD of the game scene, driven through the devices.
#include <gtest/gtest.h>

#include <set>

#include "game/scene_fixture.h"
#include "gameplay/enemy_stats.h"
#include "gameplay/player_controller.h"
#include "model/item.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/progresison_manager.h"

namespace sw::test {
namespace {

class Screens : public SceneTest {
 protected:
  // Null both when the path finds no object and when the object carries no text.
  ui::Text* Text(const std::string& path) {
    GameObject* g = Find(path);
    return g ? g->GetComponent<ui::Text>() : nullptr;
  }
  GameObject* Selected() { return ui::EventSystem::current()->currentSelectedGameObject(); }
};

TEST_F(Screens, ALockedStaffShowsItsPriceAndLockAndBuyingItEquipsIt) {
  Load();
  PlayerStats* p = mage();
  auto* progression = gameplay::FindByName<ProgresisonManager>(&scene(), "ProgressionManager");
  const int orbs = progression->soul_orbs;
  Key("upArrow");  // the staff's next arrow
  Key("enter");
  // The index follows the staff being looked at, owned or not; HasSelectedStaff() below tells
  // whether it may be used.
  ASSERT_EQ(p->staff, 1);
  const Item* staff = (*p->staffs)[1];
  ASSERT_GT(staff->price, 0);
  GameObject* buy = p->buy_staff_button.get();
  ASSERT_TRUE(buy && buy->activeInHierarchy());
  EXPECT_EQ(p->buy_staff_text->text, std::to_string(staff->price));
  EXPECT_TRUE(buy->transform().Find("Lock")->gameObject()->activeInHierarchy());
  EXPECT_FALSE(p->HasSelectedStaff());
  auto* controller = p->GetComponent<PlayerController>();
  EXPECT_EQ(controller->projectile, (*p->staffs)[0]->projectile);  // the free staff stays on

  Click(buy);
  EXPECT_TRUE(p->HasSelectedStaff());
  // The whole price is taken once, so the orbs of a fresh store must cover the second staff for
  // this test to hold.
  EXPECT_EQ(progression->soul_orbs, orbs - staff->price);
  EXPECT_EQ(Text("StartScreen/SoulOrbs/Count")->text, std::to_string(orbs - staff->price));
  EXPECT_FALSE(buy->activeInHierarchy());
  EXPECT_EQ(controller->projectile, staff->projectile);
  EXPECT_EQ(Heard("BuyCardSfx"), 1);
}

TEST_F(Screens, TheHudShowsHealthTheWaveAndAutomaticFire) {
  Load();
  StartRun();
  mage()->hp = 37;
  // The bar and the count follow the health on the next frame, not at the assignment.
  Frames(1);
  EXPECT_EQ(Text("HUD/Health/HealthCount")->text, "37/100");
  // The slider holds health points and not a fraction: 37, not 0.37.
  EXPECT_FLOAT_EQ(mage()->hp_bar->value(), 37);
  EXPECT_EQ(Text("HUD/WaveNumber")->text, "1");
  EXPECT_EQ(Find("HUD")->GetComponent<ui::CanvasGroup>()->alpha, 1);
  ASSERT_TRUE(Find("HUD/AutoFire"));
  // The key switches automatic fire off, and its sign leaves the HUD with it.
  Key("q");
  EXPECT_FALSE(Find("HUD/AutoFire"));
}

TEST_F(Screens, TheBossBarNamesTheBossOfWaveSixty) {
  Load();
  // Starting the run moves on to the next wave, so 59 is set to fight wave 60.
  waves().SetWave(59);
  StartRun();
  Frames(2);
  GameObject* bar = Find("HUD/BossBar");
  ASSERT_TRUE(bar);
  const std::string name = Text("HUD/BossBar/BossName")->text;
  // Either name is right, since the boss is drawn at random; BossWave below checks that both can
  // come.
  EXPECT_TRUE(name == "Sarbknathus" || name == "Alopepetciamus") << name;
  // Found by tag because the object's name depends on which boss was drawn.
  EnemyStats* boss = gameplay::FindByTag<EnemyStats>(&scene(), "Enemy");
  ASSERT_TRUE(boss);
  boss->RemoveHP(boss->max_hp / 4);
  Frames(2);
  // The bar is compared with the health left after the hit, so it must track the boss and not just
  // start full.
  EXPECT_FLOAT_EQ(bar->GetComponentInChildren<ui::Slider>()->value(), boss->hp);
}

TEST_F(Screens, PauseAndResume) {
  Load();
  StartRun();
  Frames(10);
  Key("escape");
  Frames(1);
  EXPECT_TRUE(waves().paused);
  GameObject* resume = Find("Canvas/PauseScreen/Panel/Resume");
  ASSERT_TRUE(resume);
  EXPECT_EQ(Selected(), resume);
  // The click works although game time is stopped: engine frames, and with them the device poll,
  // go on during a pause.
  Click(resume);
  EXPECT_FALSE(waves().paused);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Find("Canvas/PauseScreen"));
}

TEST_F(Screens, GameOverTakesANamePutsItOnTheBoardAndRestarts) {
  Load();
  // One below the wave expected on the screen and the board, as the start of the run steps it to
  // 5.
  waves().SetWave(4);
  StartRun();
  Frames(5);
  mage()->KillSelf();
  Frames(2);
  // The lookup by name finds nobody once the mage is destroyed, so a pointer kept from before the
  // death must not be used here.
  EXPECT_FALSE(mage());
  ASSERT_TRUE(Find("Canvas/GameOver"));
  EXPECT_EQ(Text("Canvas/GameOver/Wave")->text, "5");
  EXPECT_EQ(waves().music_source->volume, 0);
  EXPECT_EQ(Heard("GameOverSfx"), 1);
  // The name field is being edited: type, and one Enter saves the name.
  Frame([] { Devices::AddText("BOT"); });
  Key("enter");
  ASSERT_TRUE(Find("Canvas/GameOver/Scoreboard/Board"));
  EXPECT_FALSE(Find("Canvas/GameOver/NameScreen"));
  // The test's store starts empty, so the new entry takes the first row; its figure is the wave
  // reached, 5.
  EXPECT_EQ(Text("Canvas/GameOver/Scoreboard/Board/Row 1")->text, "1. BOT......5");
  GameObject* restart = Find("Canvas/GameOver/Scoreboard/Board/Restart");
  // The next Enter relies on this selection to press Restart.
  EXPECT_EQ(Selected(), restart);
  Key("enter");
  // Gives the components of the reloaded scene a frame to start before they are read.
  Frames(1);
  EXPECT_EQ(waves().wave_number, 0);
  EXPECT_TRUE(mage());
  EXPECT_TRUE(scene().FindWithTag("StartGame"));
}

TEST_F(Screens, TheHardTrackComesPastWaveThirty) {
  Load();
  const AudioClip* easy = waves().music_easy;
  const AudioClip* hard = waves().music_hard;
  ASSERT_TRUE(easy && hard);
  // The run opens on wave 30, which still plays the easy track: the change comes after thirty, not
  // at it.
  waves().SetWave(29);
  StartRun();
  EXPECT_EQ(waves().music_source->clip, easy);
  // The next wave past 30 (the shop's close starts it).
  waves().SetWave(31);
  waves().StartWave();
  Frames(1);
  EXPECT_EQ(waves().music_source->clip, hard);
  // Counts starts over the whole test, so a track started again at a new wave would fail even if
  // the right clip is playing.
  EXPECT_EQ(Heard(easy->name()), 1);
  EXPECT_EQ(Heard(hard->name()), 1);
}

// A run asked to begin later (--start-wave) is still at its start screen until Play: no pause
// panel behind it, Escape pauses nothing, and the first wave fought is the one asked for.
TEST_F(Screens, ALaterFirstWaveBeginsWhenTheRunStarts) {
  // Set before Load(), because the scene is built there; SetUp and TearDown put the defaults back
  // for other tests.
  game::SetSampleSceneSettings({.first_wave = 30});
  Load();
  Frames(10);
  EXPECT_EQ(waves().wave_number, 0);
  Key("escape");
  Frames(2);
  EXPECT_FALSE(Find("Canvas/PauseScreen/Panel"));
  EXPECT_EQ(Selected(), Find("Canvas/StartScreen/Play"));
  int first = 0;
  // Keeps the first wave reported, with 0 meaning none yet. The callback refers to a local, so no
  // wave may start after the test body ends; TearDown clears the event.
  RunEvents::WaveStarted.AddCallback([&first](int wave, int) {
    if (!first) first = wave;
  });
  StartRun();
  EXPECT_EQ(first, 30);
}

TEST_F(Screens, AnInvulnerableMageTakesNoDamage) {
  game::SetSampleSceneSettings({.invulnerable = true});
  Load();
  StartRun();
  // Calls the damage path directly, so the check does not depend on an enemy reaching the mage.
  mage()->TakeDamage(50);
  EXPECT_EQ(mage()->hp, mage()->max_hp);
}

}  // namespace
}  // namespace sw::test

namespace sw::test {
namespace {

class SceneParts : public SceneTest {};

TEST_F(SceneParts, EachStaffSoundsItsOwnShot) {
  Load();
  PlayerStats* p = mage();
  auto* controller = p->GetComponent<PlayerController>();
  Frames(1);
  EXPECT_EQ(controller->shoot_audio->name(), "ShotNormalSfx");
  for (int staff : {3, 4, 6}) {
    // A locked staff can be selected but leaves the old one equipped, and its sound would then not
    // change; hence the unlock first.
    Core::Management::SaveManager::SetValue(UnlockKey((*p->staffs)[staff]->item_id), true);
    p->SelectStaffWithIndex(staff);
    Frames(1);
    // The last branch stands for staff 6 alone, so another index in the list needs a case of its
    // own.
    const char* expected = staff == 3   ? "ShotExplosiveSfx"
                           : staff == 4 ? "ShotThunderSfx"
                                        : "ShotRandomSfx";
    EXPECT_EQ(controller->shoot_audio->name(), expected) << staff;
  }
}

TEST_F(SceneParts, TheStickViewsShowOnlyOnATouchScreen) {
  Load();
  StartRun();
  EXPECT_FALSE(Find("HUD/MoveStickView"));
  Frame([] { Devices::SetTouchscreen(true); });
  Frames(1);
  ASSERT_TRUE(Find("HUD/MoveStickView"));
  ASSERT_TRUE(Find("HUD/AimStickView"));
  // A finger dragged in the left half pushes the movement stick's knob the same way.
  Frame([] { Devices::TouchDown(3, {300, 800}); });
  // Finger 3 moves from x 300 to 420 at the same height, a drag straight to the right, and stays
  // down so that the stick is still held when the velocity is read.
  Frame([] { Devices::TouchMove(3, {420, 800}); });
  Frames(1);
  auto* knob = Find("HUD/MoveStickView/Knob")->GetComponent<ui::RectTransform>();
  EXPECT_GT(knob->anchoredPosition.x, 0);
  EXPECT_GT(mage()->GetComponent<Rigidbody2D>()->velocity().x, 0);
}

}  // namespace
}  // namespace sw::test

namespace sw::test {
namespace {

class BossWave : public SceneTest {};

// The boss of wave 60 is drawn at its first step: over a few seeds both come.
TEST_F(BossWave, BothBossesComeAcrossSeeds) {
  std::set<std::string> seen;
  // Registers the scene once; the loop then only loads it again by name.
  Load();
  for (uint64_t seed = 1; seed <= 8 && seen.size() < 2; ++seed) {
    // A fresh scene for each seed, as a restart makes it.
    Random::Seed(seed);
    // Comes after the seeding, so everything drawn from here on follows from the seed. The reload
    // also replaces the wave manager, which is why waves() is called anew and the wave set again
    // in each round.
    engine->LoadScene(game::kSampleScene);
    Frames(1);
    waves().SetWave(59);
    StartRun();
    Frames(2);
    std::vector<GameObject*> enemies = scene().FindGameObjectsWithTag("Enemy");
    // The boss stands alone on its wave, so the first object in the list is the boss.
    ASSERT_EQ(enemies.size(), 1u) << seed;
    EXPECT_EQ(waves().enemies_alive, 1);
    seen.insert(enemies[0]->name);
  }
  // Comparing the whole set fails both when one boss never came in eight seeds and when some other
  // enemy turned up.
  EXPECT_EQ(seen, (std::set<std::string>{"boss_1", "boss_2"}));
}

}  // namespace
}  // namespace sw::test

/*
 * Runs the game scene built from the shipped data and checks its opening state, starting a run
 * from each input device, the typed unlock word, the fit of the hats and the particle option. Each
 * test calls Load() first, which builds the scene and runs one frame, so a setting read while the
 * scene loads has to be stored before that call. Device changes wait for the poll of the next
 * frame, which is why a press is followed by frames before its effect is read. The hat test
 * compares pixels of the generated sprites with world positions, using two small helpers.
 */
#include <gtest/gtest.h>

#include "game/scene_fixture.h"
#include "game/tuning.h"
#include "gameplay/player_controller.h"
#include "model/item.h"
#include "model/item.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_bank.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"
#include "progression/progresison_manager.h"

namespace sw::test {
namespace {

class SampleScene : public SceneTest {};

TEST_F(SampleScene, OpensPausedBeforeTheFirstWave) {
  Load();
  EXPECT_EQ(waves().wave_number, 0);
  EXPECT_TRUE(waves().paused);
  EXPECT_EQ(Time::timeScale(), 0);
  for (const char* name : {"Player", "SFX", "ProgressionManager"}) EXPECT_TRUE(Find(name)) << name;
  for (const char* tag : {"Player", "WaveManager", "ShopManager", "MainCanvas", "StartGame"})
    EXPECT_TRUE(scene().FindWithTag(tag)) << tag;
  // Enemy kinds are looked up as templates, so a kind missing from the shipped data fails here
  // without waiting for a wave that spawns it.
  for (std::string_view kind : game::kEnemyKinds)
    EXPECT_TRUE(scene().FindTemplate(std::string(kind))) << kind;
  ui::EventSystem* events = ui::EventSystem::current();
  ASSERT_TRUE(events);
  // StartRun() depends on this selection: it sends a plain Enter and never moves to the control.
  EXPECT_EQ(events->currentSelectedGameObject(), scene().FindWithTag("StartGame"));
}

TEST_F(SampleScene, TheStartControlBeginsWaveOne) {
  Load();
  StartRun();
  EXPECT_EQ(waves().wave_number, 1);
  EXPECT_FALSE(waves().paused);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Find("StartScreen"));
  // Sixty frames of 1/60 s make one second of play, enough for the first enemy to appear.
  Frames(60);
  EXPECT_GT(waves().enemies_alive, 0);
}

TEST_F(SampleScene, TheProgressWordUnlocksEveryStaffAndHatAndMaxesEveryUpgrade) {
  Load();
  // Copied as a number because the word reloads the scene, and the manager read here goes away
  // with the old one.
  const int orbs = gameplay::FindByName<ProgresisonManager>(&scene(), "ProgressionManager")->soul_orbs;
  // Key() spends one frame on the press and one on the release, so the doubled letters count as
  // two presses each.
  for (const char* key : {"f", "u", "l", "l", "t", "r", "e", "e"}) Key(key);
  Frames(1);  // the reloaded scene's components start
  auto* progress = gameplay::FindByName<ProgresisonManager>(&scene(), "ProgressionManager");
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->atk_lvl, 2);
  EXPECT_EQ(progress->atk_speed_lvl, 4);
  EXPECT_EQ(progress->speed_lvl, 3);
  EXPECT_EQ(progress->armor_lvl, 4);
  EXPECT_EQ(progress->stability_lvl, 2);
  EXPECT_EQ(progress->hp_lvl, 5);
  EXPECT_EQ(progress->crit_lvl, 5);
  EXPECT_EQ(progress->soul_orb_lvl, 2);
  // The unlock leaves the orb count as it was: nothing is paid and nothing is granted.
  EXPECT_EQ(progress->soul_orbs, orbs);
  PlayerStats* stats = mage();
  ASSERT_TRUE(stats && stats->staffs && stats->hats);
  // The fallback is false, so an item whose key was never written fails as well as one stored as
  // locked.
  for (const ItemGroup* group : {stats->staffs, stats->hats})
    for (const Item* item : *group)
      EXPECT_TRUE(Core::Management::SaveManager::GetValue(UnlockKey(item->item_id), false))
          << item->item_id;
}

}  // namespace
}  // namespace sw::test

namespace sw::test {
namespace {

// Each device alone presses the start control.
struct StartBy {
  // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  // A plain function pointer, so the lambdas below cannot capture; the fixture and the start
  // control reach them as arguments.
  void (*press)(SceneTest&, GameObject* start);
};

class StartWithEveryDevice : public SceneTest, public ::testing::WithParamInterface<StartBy> {};

const StartBy kDevices[] = {
    {"keyboard", [](SceneTest& t, GameObject*) { t.Key("enter"); }},
    {"keyboard_round_the_screen",
     [](SceneTest& t, GameObject*) {
       // Up to the staff's arrows, over to the hat's, down to start, the row below and back.
       for (const char* key : {"upArrow", "rightArrow", "downArrow", "downArrow", "upArrow"})
         t.Key(key);
       t.Key("enter");
     }},
    {"gamepad",
     [](SceneTest& t, GameObject*) {
       // Connecting, pressing and releasing take a frame each, so the game sees the pad before its
       // button goes down and sees the button down before it comes up.
       t.Frame([] { Devices::ConnectGamepad(1); });
       t.Frame([] { Devices::SetGamepadButton(GamepadButton::South, true); });
       t.Frame([] { Devices::SetGamepadButton(GamepadButton::South, false); });
     }},
    {"mouse", [](SceneTest& t, GameObject* start) { t.Click(start); }},
    {"touch",
     [](SceneTest& t, GameObject* start) {
       // The finger lifts at the point where it landed, with the same id 5, which makes this a tap
       // and not a drag.
       Vec2 at = t.ScreenCentre(start);
       t.Frame([at] {
         Devices::SetTouchscreen(true);
         Devices::TouchDown(5, at);
       });
       t.Frame([at] { Devices::TouchUp(5, at); });
     }},
};

TEST_P(StartWithEveryDevice, PressesTheStartControl) {
  Load();
  GameObject* start = scene().FindWithTag("StartGame");
  ASSERT_TRUE(start);
  GetParam().press(*this, start);
  Frames(2);
  EXPECT_EQ(waves().wave_number, 1);
  EXPECT_FALSE(waves().paused);
  EXPECT_EQ(Time::timeScale(), 1);
  // The pointer taken before the press is still read here, so starting a run must hide the control
  // and not destroy it.
  EXPECT_FALSE(start->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Devices, StartWithEveryDevice, ::testing::ValuesIn(kDevices),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Where a row of a sprite's picture is drawn, in world units up from the object's position.
float RowHeight(const SpriteRenderer& r, const SpriteImage& img, int row) {
  // Rows count down from the top while world y goes up, and the half row aims at the row's centre.
  // With height 10, pivot 0.5 and size 2, row 0 gives (0.5 - 0.05) * 2 = 0.9 and row 9 gives -0.9.
  return (img.pivot.y - (static_cast<float>(row) + 0.5f) / static_cast<float>(img.height)) *
         r.size.y;
}

// The first row from the top (or the bottom) with a pixel shown in the picture's middle column.
int EdgeRow(const SpriteImage& img, bool from_top) {
  const int x = img.width / 2;
  for (int i = 0; i < img.height; ++i) {
    const int y = from_top ? i : img.height - 1 - i;
    // Four bytes a pixel with alpha last: at width 16, row 2, column 8, the index is (2 * 16 + 8)
    // * 4 + 3 = 163. Faint edge pixels with alpha of 128 or less do not count as the outline.
    if (img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] > 128) return y;
  }
  // No pixel of the column is opaque enough.
  return -1;
}

// Every hat sits on the mage's head: its brim comes down over the top of the head and stops on
// the brow, above the eyes.
TEST_F(SampleScene, EveryHatSitsOnTheHead) {
  Load();
  SpriteBank bank;
  bank.Generate(nullptr);
  PlayerStats* p = mage();
  auto* body = Find("Player/Body")->GetComponent<SpriteRenderer>();
  const SpriteImage* body_img = bank.Get(body->sprite);
  ASSERT_TRUE(body_img);
  // Measured once for all hats, as the run is not started and the mage stays where it is.
  const float head_top =
      body->transform().position().y + RowHeight(*body, *body_img, EdgeRow(*body_img, true));
  for (int i = 0; i < p->hats->Length(); ++i) {
    // Stored as owned before it is selected, so that the selection puts the hat on the mage and
    // not just on offer.
    Core::Management::SaveManager::SetValue(UnlockKey((*p->hats)[i]->item_id), true);
    p->SelectHatWithIndex(i);
    Frames(1);
    SpriteRenderer* hat = p->player_hat.get();
    const SpriteImage* img = bank.Get(hat->sprite);
    ASSERT_TRUE(img) << hat->sprite;
    const float brim = hat->transform().position().y + RowHeight(*hat, *img, EdgeRow(*img, false));
    EXPECT_LT(brim, head_top) << hat->sprite << " floats above the head";
    // Together the two checks leave a band of 12% of the body's height below the top of the head:
    // for a body 2 units high, the brim must end less than 0.24 below it.
    EXPECT_GT(brim, head_top - 0.12f * body->size.y) << hat->sprite << " covers the face";
  }
}

}  // namespace
}  // namespace sw::test

namespace sw::test {
namespace {

// The decorative particles of what a fight spawns: shown or hidden after the particles option
// as the scene loads it, while the effect itself (its flash, its marker) stays.
class ParticleOption : public SceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ParticleOption, DecorativeParticlesFollowTheStoredSetting) {
  const bool on = GetParam();
  // Has to come before Load(), since the scene takes the option over while loading.
  Core::Management::SaveManager::SetValue("particles_enabled", on);
  Load();
  for (const char* name :
       {"hit_burst", "enemy_hit_burst", "explosion", "blood", "orb_charge", "willowisp"}) {
    GameObject* effect = scene().Instantiate(scene().FindTemplate(name), Vec3{0, 0, 0}, 0);
    ASSERT_TRUE(effect) << name;
    EXPECT_TRUE(effect->activeInHierarchy()) << name;
    // The argument true includes inactive children; without it the hidden systems would not be
    // found and the run with the option off would stop at the next check.
    const auto systems = effect->GetComponentsInChildren<ParticleSystem>(true);
    ASSERT_FALSE(systems.empty()) << name;
    for (ParticleSystem* p : systems)
      EXPECT_EQ(p->gameObject()->activeInHierarchy(), on) << name << " particles";
  }
}

INSTANTIATE_TEST_SUITE_P(Setting, ParticleOption, ::testing::Bool());

}  // namespace
}  // namespace sw::test

// The built-in player's policies in the real scene: which kit each takes on the start screen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "content/content.h"
#include "game/autoplay.h"
#include "game/run_statistics.h"
#include "game/sample_scene.h"
#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "input/input_system.h"
#include "items/shop_manager.h"
#include "items/transcendence.h"
#include "model/run_events.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_backend.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/devices/scripted_devices.h"
#include "platform/files/files.h"
#include "platform/localization/localization.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene.h"
#include "save/save_manager.h"

namespace sw::game {
namespace {

// Runs the built-in player against the real sample scene and checks what it decides: its kit, how
// it holds fire, the shops a late start has behind it, and the cards it picks. SetUp gives each
// test a fresh data folder and resets the state that is shared across the process, and TearDown
// takes it apart again. PlayUntilTheFirstWave loads the scene, feeds the bot's input through the
// scripted devices and steps frames until a wave starts. Saved values and scene settings must
// therefore be in place before it is called. The later tests skip the bot and question the card
// chooser and its helper functions directly.
class AutoplayPolicyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test its own folder: ctest runs the two tests of this fixture at the same time.
    std::string tmpl =
        (std::filesystem::temp_directory_path() / "spellwave-autoplay-policy-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and
    // afterwards `tmpl` holds the name of the folder that was made.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    files::SetDataFolder(dir_);
    Core::Management::SaveManager::ResetState();
    content::RegisterContent();
    Localization::Init({});
    Time::Reset();
    // A fixed seed makes the random draws repeat from run to run.
    Random::Seed(3);
    // The event lists, the two OnScreen flags and the WaveManager pointer are static and outlive a
    // test, so they are cleared before a scene is loaded.
    RunEvents::ClearAll();
    ShopManager::OnScreen = false;
    Transcendence::OnScreen = false;
    WaveManager::Instance = nullptr;
    Audio::UseBackend(std::make_unique<NullAudioBackend>());
    Audio::Install(engine_);
    devices_.Install(engine_);
    InputSystem::Install(engine_);
    // The late-start test leaves first_wave at 30 in these settings; without the reset, a test
    // after it in the same process would begin there too.
    SetSampleSceneSettings({});
    // The cast spells out which signature is wanted, so the choice stays clear if the builder has
    // overloads.
    engine_.RegisterScene(kSampleScene, static_cast<void (*)(Scene&)>(BuildSampleScene));
    engine_.RegisterScene("Empty", [](Scene&) {});
  }
  void TearDown() override {
    // The feeder calls into `bot_` through `this`, so it is dropped before anything else is taken
    // down.
    devices_.SetFeeder(nullptr);
    InputSystem::Uninstall(engine_);
    devices_.Uninstall();
    // Replaces the sample scene while the engine and the audio are still there for its objects to
    // use as they go.
    engine_.LoadScene("Empty");
    Audio::Close();
    RunEvents::ClearAll();
    files::SetDataFolder({});
    files::DeleteFolder(dir_);
  }

  /// Plays with `policy` until the first wave starts; the mage as it starts it.
  PlayerStats* PlayUntilTheFirstWave(AutoplayPolicy policy) {
    engine_.LoadScene(kSampleScene);
    bot_ = std::make_unique<Autoplay>(engine_, Autoplay::Settings{3, 1, policy});
    devices_.SetFeeder([this](long frame) { return bot_->Feed(frame); });
    bool started = false;
    RunEvents::WaveStarted.AddCallback([&](int, int) { started = true; });
    // Waits at most 600 frames, ten seconds of game time, and stops on the frame the wave starts,
    // so the mage is seen before play changes it.
    for (int frame = 0; frame < 600 && !started; ++frame) engine_.Frame(1.0f / 60.0f);
    EXPECT_TRUE(started) << "the player started the run";
    return gameplay::FindByName<PlayerStats>(engine_.scene(), "Player");
  }

  std::filesystem::path dir_;
  Engine engine_;
  ScriptedDevices devices_;
  // Declared after the engine it is built on, so it is destroyed first.
  std::unique_ptr<Autoplay> bot_;
};

TEST_F(AutoplayPolicyTest, TheSimplePlayerKeepsTheKitItFinds) {
  PlayerStats* mage = PlayUntilTheFirstWave(AutoplayPolicy::Simple);
  ASSERT_NE(mage, nullptr);
  EXPECT_EQ(mage->staff, 0);
  EXPECT_EQ(mage->hat, 0);
}

TEST_F(AutoplayPolicyTest, TheSkilledPlayerBuysAndTakesTheCageStaff) {
  PlayerStats* mage = PlayUntilTheFirstWave(AutoplayPolicy::Skilled);
  ASSERT_NE(mage, nullptr);
  EXPECT_EQ(mage->staff, Autoplay::kSkilledStaff);
  // The staff index shows only what is selected; this also requires that the staff is owned.
  EXPECT_TRUE(mage->HasSelectedStaff()) << "bought with soul orbs";
  EXPECT_EQ(mage->hat, Autoplay::kSkilledHat);
}

// With automatic fire as a held control, the player keeps it held: fire stays on all the wave,
// not every other frame.
TEST_F(AutoplayPolicyTest, TheBuiltInPlayerHoldsHeldAutomaticFire) {
  // Stored before the scene is loaded, so the run starts with the option on.
  Core::Management::SaveManager::SetValue("hold_to_fire", true);
  PlayerStats* mage = PlayUntilTheFirstWave(AutoplayPolicy::Simple);
  ASSERT_NE(mage, nullptr);
  auto* controller = mage->GetComponent<PlayerController>();
  ASSERT_NE(controller, nullptr);
  int firing = 0;
  constexpr int kFrames = 300;
  for (int frame = 0; frame < kFrames; ++frame) {
    engine_.Frame(1.0f / 60.0f);
    firing += controller->toggle_auto_attack ? 1 : 0;
  }
  // More than 270 of the 300 frames must have fire on. A player that pressed on every other frame
  // would reach only about 150.
  EXPECT_GT(firing, kFrames * 9 / 10);
}

// Begun at wave 30, the run's mage has met the 29 shops and wave ends on the way there: 29
// purchases (some credit two cards), 2 health for each wave end, and no announcement on screen.
// With no build it is the mage of wave 1.
TEST_F(AutoplayPolicyTest, ALateStartBeginsWithTheShopsItWouldHaveMet) {
  for (const char* build : {"simple", "varied", ""}) {
    SetSampleSceneSettings({.first_wave = 30, .build = build, .build_seed = 3});
    PlayerStats* mage = PlayUntilTheFirstWave(AutoplayPolicy::Simple);
    ASSERT_NE(mage, nullptr) << build;
    auto* shop = gameplay::FindByTag<ShopManager>(engine_.scene(), "ShopManager");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(WaveManager::Instance->wave_number, 30) << build;
    int cards = 0;
    // Cards of rarity 3 and above are left out of the total.
    for (const auto& [item, count] : shop->GetItens()) cards += item->rarity < 3 ? count : 0;
    if (*build) {
      EXPECT_GE(cards, 29) << build;
      // 100 health to begin with and 2 for each of 29 wave ends make 158. It is a lower bound, so
      // health gained from cards does not break the check.
      EXPECT_GE(mage->max_hp, 100 + 2 * 29) << build;
    } else {
      EXPECT_EQ(cards, 0);
      EXPECT_EQ(mage->max_hp, 100);
    }
    // What the build granted counts in the run's statistics at the wave of its shop.
    const auto stats = engine_.scene()->FindObjectsOfType<RunStatistics>();
    ASSERT_FALSE(stats.empty());
    const auto& granted = stats.front()->record().transcendences;
    EXPECT_EQ(granted.empty(), !*build) << build;
    for (const auto& t : granted)
      EXPECT_TRUE(t.wave >= 1 && t.wave < 30) << t.flag << " at wave " << t.wave;
    EXPECT_FALSE(Transcendence::OnScreen) << build;
    EXPECT_FALSE(ShopManager::OnScreen) << build;
    EXPECT_FALSE(Core::Management::SaveManager::GetValue("i1_Unlocked", false))
        << "nothing bought ahead is unlocked in the encyclopedia";
    // As in SetUp, the next pass must not start with a pointer to this pass's manager.
    WaveManager::Instance = nullptr;
  }
}

TEST_F(AutoplayPolicyTest, TheVariedChooserBuysTowardItsGoalAndRerollsForIt) {
  engine_.LoadScene(kSampleScene);
  PlayerStats* mage = gameplay::FindByName<PlayerStats>(engine_.scene(), "Player");
  auto* shop = gameplay::FindByTag<ShopManager>(engine_.scene(), "ShopManager");
  ASSERT_TRUE(mage && shop);
  CardChooser varied(AutoplayPolicy::Varied, false, 5);
  // This first choice is made only so that the chooser settles on a goal; the card it picks does
  // not matter.
  varied.Choose({0, 1, 2}, *mage, shop, 0);
  const std::string goal = varied.goal();
  ASSERT_FALSE(goal.empty()) << "a fresh mage has goals within reach";
  const std::vector<int> toward = CardsToward(goal);
  ASSERT_FALSE(toward.empty());
  // Three cards that do nothing for the goal (and are not the extra-card epic).
  std::vector<int> other;
  for (int id = 0; other.size() < 3; ++id)
    if (std::find(toward.begin(), toward.end(), id) == toward.end() && id != 48)
      other.push_back(id);
  std::vector<int> offered = other;
  // The useful card goes in second place, so a chooser that just takes the first or the last card
  // fails the check for index 1.
  offered.insert(offered.begin() + 1, toward.back());
  EXPECT_EQ(varied.Choose(offered, *mage, shop, 2).index, 1);
  // The last argument is the number of rerolls left: with 2 the chooser passes on three useless
  // cards, with 0 it has to take one.
  EXPECT_TRUE(varied.Choose(other, *mage, shop, 2).reroll());
  const ShopChoice without = varied.Choose(other, *mage, shop, 0);
  EXPECT_FALSE(without.reroll()) << "no reroll to be had: it buys something";
  EXPECT_EQ(varied.goal(), goal) << "the goal holds until it is reached";
  CardChooser simple(AutoplayPolicy::Simple, false, 5);
  EXPECT_FALSE(simple.Choose(other, *mage, shop, 2).reroll()) << "the simple policy never rerolls";
}

TEST_F(AutoplayPolicyTest, CardsShortCountsTheCardsToAThreshold) {
  engine_.LoadScene(kSampleScene);
  PlayerStats* mage = gameplay::FindByName<PlayerStats>(engine_.scene(), "Player");
  auto* shop = gameplay::FindByTag<ShopManager>(engine_.scene(), "ShopManager");
  ASSERT_TRUE(mage && shop);
  mage->wound_lvl = 1;
  mage->i_window = 0.4f;
  mage->thunder_projs = 0;
  mage->body_damage = 0;
  shop->rare_chance = 30;
  EXPECT_EQ(CardsShort("bloody_mage", *mage, shop), 2);
  // Two cards give only 0.4 x 1.44 = 0.576, which is still short, so the third is needed.
  EXPECT_EQ(CardsShort("absorbent", *mage, shop), 3) << "0.4 x 1.2^3 passes 0.6";
  EXPECT_EQ(CardsShort("thundergod", *mage, shop), 4) << "six bolts a card";
  EXPECT_EQ(CardsShort("burning_man", *mage, shop), 3);
  EXPECT_EQ(CardsShort("blessed", *mage, shop), 6);
  mage->wound_lvl = 3;
  // Level 1 was two cards short and level 3 is none short: each card counts for one level.
  EXPECT_EQ(CardsShort("bloody_mage", *mage, shop), 0);
  // An unknown name gives a huge count instead of 0, so it can't be mistaken for a goal already
  // reached.
  EXPECT_GT(CardsShort("no_such_power", *mage, shop), 1000);
  // Pins the size of the list; adding or removing a flag means changing this number.
  EXPECT_EQ(TranscendenceFlags().size(), 31u);
}

TEST(AutoplayPolicy, EachPolicyHasItsOwnCardOrderOfEveryShopCard) {
  const std::vector<int>& simple = ShopPriority(false, AutoplayPolicy::Simple);
  const std::vector<int>& skilled = ShopPriority(false, AutoplayPolicy::Skilled);
  EXPECT_NE(simple, skilled);
  // Sorted copies, because the order of the originals is the very thing that differs.
  std::vector<int> a = simple, b = skilled;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b) << "the same cards, in another order";
  // Equal lists could still share a repeated card. Sorting puts repeats side by side, and as `b`
  // equals `a`, checking one is enough.
  EXPECT_EQ(std::adjacent_find(a.begin(), a.end()), a.end()) << "no card twice";
}

}  // namespace
}  // namespace sw::game

/*
 * Drives the wave cycle step by step in a small scene and checks its budget, purchases, random
 * draws, pause, music, revives and wave counter. Most tests share a fixture that builds the scene,
 * runs one step and then records the RunEvents into plain lists, which the checks compare with the
 * cycle's own fields. Time moves only through Steps and StepsUntil, at 0.02 s a step. A wave ends
 * once its budget is below one and its last enemy is dead, so tests that want an end first wait
 * for the budget to be spent, then kill, then step. Parameterised cases carry the worked numbers.
 */
#include <map>
#include <set>

#include "gameplay_fixture.h"

namespace sw::test {
namespace {

// Gives the tests a running wave cycle and the means to start a wave, count its enemies and end
// it. Build must come first, since the other helpers reach through the pointers it fills in the
// arena.
class WaveTest : public GameplayTest {
 protected:
  /// The wave cycle and a mage that cannot be hurt; started and paused as the scene opens.
  void Build(bool controller = false) {
    Load([&](Scene& s) {
      a.scene = &s;
      a.sfx = Sfx(s);
      Mage(s, a, controller);
      Waves(s, a);
      // The stats are wired only after both Mage and Waves have filled the arena, because they
      // point at the cycle and the progression made there.
      a.stats->i_window = 1e9f;  // no hit ever lands
      a.stats->wave_manager = a.waves;
      a.stats->progression_manager = a.progression;
      highscore = s.CreateObject("Highscore")->AddComponent<ui::Text>();
      a.stats->highscore_text = highscore;
    });
    // The opening step runs before the listeners are added, so the lists hold only what the test
    // itself sets off afterwards.
    Steps(1);
    RunEvents::EnemySpawned.AddCallback([this](GameObject* g) { spawned.push_back(g->name); });
    RunEvents::WaveStarted.AddCallback([this](int w, int b) { started.push_back({w, b}); });
    RunEvents::WaveEnded.AddCallback([this](int w) { ended.push_back(w); });
    RunEvents::GameOver.AddCallback([this](int w) { game_over.push_back(w); });
    RunEvents::Tampered.AddCallback([this] { ++tampered; });
  }
  /// Starts wave `wave` the way the run does: the counter set, then StartGame raising it.
  void StartAt(int wave) {
    // The counter goes through SetWave and not through a plain write to wave_number: a plain write
    // makes the cycle end the run, as the counter guard tests show. StartAt(6) sets 5, and
    // StartGame makes it 6.
    a.waves->SetWave(wave - 1);
    a.waves->StartGame();
    a.waves->UnpauseGame();
  }
  // Counts tagged objects in the scene, independently of the cycle's own enemies_alive, so the two
  // can be checked against each other.
  int EnemiesInScene() const {
    return static_cast<int>(a.scene->FindGameObjectsWithTag("Enemy").size());
  }
  void KillAll() {
    for (GameObject* g : a.scene->FindGameObjectsWithTag("Enemy")) {
      auto* e = g->GetComponent<EnemyStats>();
      // Taking one more than the enemy has left kills it in a single call, whatever template it
      // came from. The end of the wave shows only after a further step.
      e->RemoveHP(e->hp + 1);
    }
  }

  Arena a;
  ui::Text* highscore = nullptr;
  // Filled by Build's listeners in the order the events are raised. A test that clears
  // EnemySpawned to add its own listener stops this list from growing.
  std::vector<std::string> spawned;
  std::vector<std::pair<int, int>> started;
  std::vector<int> ended;
  std::vector<int> game_over;
  int tampered = 0;
};

// One wave with its starting budget and the budget left after each tick that bought something. The
// last entry may be negative, because a tick buys whenever at least one point is left, even if the
// price is higher.
struct BudgetCase {
  int wave;
  int hat;
  int budget;
  std::vector<int> points_after_ticks;
  std::vector<std::string> spawned;
};

class WaveBudget : public WaveTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(WaveBudget, TicksSpendTheBudgetAndStopBelowOne) {
  const BudgetCase& c = GetParam();
  Build();
  a.stats->hat = c.hat;
  StartAt(c.wave);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], std::make_pair(c.wave, c.budget));
  EXPECT_EQ(a.waves->wave_points, c.budget);

  std::vector<int> points;
  // Starting from the full budget keeps it out of the list, so the first entry is what remains
  // after the first purchase.
  int last = a.waves->wave_points;
  // Long enough for several more ticks than the budget buys.
  for (int i = 0; i < 300; ++i) {
    // Looking after every single step keeps two ticks from merging into one entry. Steps that
    // leave the budget alone add nothing.
    Steps(1);
    if (a.waves->wave_points != last) points.push_back(last = a.waves->wave_points);
  }
  EXPECT_EQ(points, c.points_after_ticks);
  EXPECT_EQ(spawned, c.spawned);
  // Nothing dies in this test, so the alive count has to match the number of spawns exactly.
  EXPECT_EQ(a.waves->enemies_alive, static_cast<int>(c.spawned.size()));
}

// In wave 1 each tick buys one enemy for 5: 11, 6, 1, and the last point still buys one, leaving
// -4. Hat 4 doubles the 11 to 22, enough for five ticks. In wave 6 a tick buys a weak one for 5
// and a medium one for 19, so 46 falls by 24 to 22 and then to -2.
INSTANTIATE_TEST_SUITE_P(
    Waves, WaveBudget,
    ::testing::Values(
        BudgetCase{1, 0, 11, {6, 1, -4}, {"weak_ranged", "weak_ranged", "weak_ranged"}},
        BudgetCase{1,
                   4,
                   22,
                   {17, 12, 7, 2, -3},
                   {"weak_ranged", "weak_ranged", "weak_ranged", "weak_ranged", "weak_ranged"}},
        BudgetCase{
            6, 0, 46, {22, -2}, {"weak_ranged", "medium_ranged", "weak_ranged", "medium_ranged"}}));

// The rows sit on the edges of the bands: 29 and 30 differ only in group 1, while 40 also changes
// groups 2 and 3.
struct BandCase {
  int wave;
  // The template each group buys at this wave, groups 1 to 6 ("" where the group is not open).
  std::vector<std::string> by_group;
};

class WaveBands : public WaveTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(WaveBands, EachGroupBuysTheTemplateOfItsBand) {
  const BandCase& c = GetParam();
  // Price of groups 1 to 6. The same prices hold for every wave tested: a later band changes the
  // template a group buys, not its cost.
  const int costs[] = {5, 19, 39, 65, 97, 195};
  Build();
  a.waves->SetWave(c.wave);
  bool group3_seen = false, group3_skipped = false;
  for (int tick = 0; tick < 40; ++tick) {
    spawned.clear();
    // A budget far above the 420 that all six groups cost together keeps money from deciding what
    // is bought, and a zero cooldown lets each call tick at once.
    a.waves->wave_points = 1000000;
    a.waves->generation_cooldown = 0;
    a.waves->GenerateWave();
    // Which of the two drawn groups bought is read from the price paid.
    int rest = 1000000 - a.waves->wave_points;
    // Taking off the groups that buy on every tick leaves only the drawn ones, 3 and 6. If all six
    // bought, 420 less 5, 19, 65 and 97 leaves 234; that is at least 195, so group 6 bought, and
    // the remaining 39 is group 3. Group 3 alone can never reach 195, so the reading is
    // unambiguous.
    for (int g = 0; g < 6; ++g)
      if (!c.by_group[g].empty() && g != 2 && g != 5) rest -= costs[g];
    const bool g6 = rest >= 195;
    if (g6) rest -= 195;
    const bool g3 = rest == 39;
    // Any other remainder means a price or an open group differs from the table, and the list
    // built below would then be meaningless.
    ASSERT_TRUE(rest == 0 || rest == 39) << "tick " << tick;
    std::vector<std::string> want;
    for (int g = 0; g < 6; ++g) {
      if (c.by_group[g].empty()) continue;
      if (g == 2 && !g3) continue;
      if (g == 5 && !g6) continue;
      want.push_back(c.by_group[g]);
    }
    EXPECT_EQ(spawned, want) << "tick " << tick;
    (g3 ? group3_seen : group3_skipped) = true;
  }
  // Over the 40 ticks group 3 must both buy and stay out, or its draw would not have been tested.
  // Group 6 is only read from the price and has no such demand.
  if (!c.by_group[2].empty()) {
    EXPECT_TRUE(group3_seen);
    EXPECT_TRUE(group3_skipped);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Waves, WaveBands,
    ::testing::Values(BandCase{1, {"weak_ranged", "", "", "", "", ""}},
                      BandCase{29,
                               {"weak_ranged", "medium_ranged", "weak_ranged", "cannon",
                                "strong_ranged", "strong_ranged"}},
                      BandCase{30,
                               {"weak_ranged_plus", "medium_ranged", "weak_ranged", "cannon",
                                "strong_ranged", "strong_ranged"}},
                      BandCase{40,
                               {"weak_ranged_plus", "medium_ranged_plus", "weak_ranged_plus",
                                "cannon", "strong_ranged", "strong_ranged"}},
                      BandCase{90,
                               {"weak_ranged_end", "medium_ranged_plus_plus",
                                "weak_ranged_plus_plus", "cannon_plus_plus",
                                "strong_ranged_plus_plus", "strong_ranged_plus_plus"}}));

// Replays one tick by hand from the same seed and compares places and cooldown. One draw added,
// dropped or moved in GenerateWave shifts all later values, so a change there that keeps the same
// enemies still fails here.
TEST_F(WaveTest, ATickDrawsPositionsGroupChancesAndTheCooldownInItsFixedOrder) {
  Build();
  a.waves->SetWave(30);  // every group is open
  bool group3_seen[2] = {}, group6_seen[2] = {};
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    std::vector<Vec2> positions;
    // The listener of the previous seed refers to a positions vector that went out of scope with
    // its loop pass, so it must be gone before the next spawn.
    RunEvents::EnemySpawned.Clear();
    RunEvents::EnemySpawned.AddCallback(
        [&](GameObject* g) { positions.push_back(g->transform().position().xy()); });
    a.waves->wave_points = 1000;
    a.waves->generation_cooldown = 0;
    Random::Seed(seed);
    a.waves->GenerateWave();

    // The same draws made by hand, in the order the cycle must make them.
    Random::Seed(seed);
    std::vector<Vec2> expected;
    // Each enemy takes two draws, x before y.
    auto position = [&] {
      const float x = Random::Range(-7.5f, 7.5f);
      const float y = Random::Range(5.5f, 6.3f);
      expected.push_back({x, y});
    };
    position();
    position();
    // The chance is drawn whether or not the group buys, but a place is drawn only when it does. A
    // skipped group therefore uses one draw and a buying one three, which moves everything after
    // it.
    const bool g3 = Random::Range(0, 3) == 1;
    if (g3) position();
    position();
    position();
    const bool g6 = Random::Range(0, 4) == 1;
    if (g6) position();
    // The cooldown is the tick's last draw, 0.8 give or take 0.2, hence the bounds of 0.6 and 1.0
    // below.
    const float cooldown = 0.8f + Random::Range(-0.2f, 0.2f);

    ASSERT_EQ(positions.size(), expected.size()) << "seed " << seed;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_FLOAT_EQ(positions[i].x, expected[i].x) << "seed " << seed << " enemy " << i;
      EXPECT_FLOAT_EQ(positions[i].y, expected[i].y) << "seed " << seed << " enemy " << i;
    }
    EXPECT_FLOAT_EQ(a.waves->generation_cooldown, cooldown);
    EXPECT_GE(cooldown, 0.6f);
    EXPECT_LE(cooldown, 1.0f);
    group3_seen[g3] = group6_seen[g6] = true;
  }
  // The twelve seeds must cover both outcomes of both chances, otherwise one branch of the order
  // would go unchecked.
  EXPECT_TRUE(group3_seen[0] && group3_seen[1]);
  EXPECT_TRUE(group6_seen[0] && group6_seen[1]);
}

TEST_F(WaveTest, ADailyRunsWaveIsTheSameWhateverElseWasDrawn) {
  Build();
  a.waves->SetWave(30);
  // The spawn places of two ticks of wave 30, after `other_draws` draws by the rest of the run.
  auto ticks = [&](int other_draws) {
    std::vector<Vec2> positions;
    RunEvents::EnemySpawned.Clear();
    RunEvents::EnemySpawned.AddCallback(
        [&](GameObject* g) { positions.push_back(g->transform().position().xy()); });
    // Both calls restart from the same two seeds, so the number of extra draws is the only
    // difference between them.
    Random::Seed(5);
    Random::UseSideStreams(20261223);
    for (int tick = 0; tick < 2; ++tick) {
      // The extra draws come before each of the two ticks, so a leak into the wave's own draws
      // would show in the second tick too.
      for (int i = 0; i < other_draws; ++i) Random::Next();
      a.waves->wave_points = 1000;
      a.waves->generation_cooldown = 0;
      a.waves->GenerateWave();
    }
    return positions;
  };
  const std::vector<Vec2> quiet = ticks(0);
  // Two empty lists would compare equal and prove nothing.
  ASSERT_FALSE(quiet.empty());
  EXPECT_EQ(ticks(13), quiet);
  // The side streams are switched off again so that they do not carry over into whatever draws
  // next.
  Random::EndSideStreams();
}

TEST_F(WaveTest, WaveSixtySpawnsOnlyTheBossAndShowsItsBar) {
  Build();
  StartAt(60);
  Steps(1);
  ASSERT_EQ(spawned.size(), 1u);
  // Either boss may be drawn, so the name on the bar is checked against the one that actually
  // spawned.
  const bool first = spawned[0] == "boss_1";
  EXPECT_TRUE(first || spawned[0] == "boss_2");
  EXPECT_EQ(a.waves->boss_name_ui->text, first ? "Sarbknathus" : "Alopepetciamus");
  EXPECT_TRUE(a.waves->boss_ui->activeSelf());
  EXPECT_EQ(a.waves->boss_obj.get(), a.scene->FindWithTag("Enemy"));
  EXPECT_EQ(a.waves->wave_points, 0);
  EXPECT_EQ(a.waves->enemies_alive, 1);
  EXPECT_GT(a.waves->debug_countdown2, 2999.0f);
  // Four more seconds pass with no points left, and no ordinary enemy may join the boss.
  Steps(200);
  EXPECT_EQ(spawned.size(), 1u);
  EXPECT_FLOAT_EQ(a.waves->boss_hp_ui->maxValue,
                  a.waves->boss_obj->GetComponent<EnemyStats>()->max_hp);

  KillAll();
  Steps(1);
  EXPECT_EQ(ended, std::vector<int>{60});
  EXPECT_FALSE(a.waves->boss_ui->activeSelf());
}

TEST_F(WaveTest, TheLastDeathEndsTheWaveAndOpensTheShop) {
  Build(true);
  // The slider is set before the wave starts because StartAt is what carries its value over to the
  // music source.
  a.waves->music_volume = a.scene->CreateObject("MusicSlider")->AddComponent<ui::Slider>();
  a.waves->music_volume->SetValue(0.8f);
  a.waves->music_source = a.scene->CreateObject("Music")->AddComponent<AudioSource>();
  StartAt(1);
  EXPECT_FLOAT_EQ(a.waves->music_source->volume, 0.8f);
  // With points left, later ticks would go on buying after the kill and the wave would not end.
  // The budget has to be spent first.
  ASSERT_NE(StepsUntil([&] { return a.waves->wave_points < 1; }, 200), -1);
  const float max_hp = a.stats->max_hp, hp = a.stats->hp;
  GameObject* shot = a.scene->CreateObject("Shot");
  GameObject* enemy_shot = a.scene->CreateObject("EnemyShot");
  GameObject* hole = a.scene->CreateObject("Hole");
  shot->SetTag("Projectile");
  enemy_shot->SetTag("ProjectileEnemy");
  hole->SetTag("BlackHole");
  // A Ref turns false once its object is destroyed, so these can still be asked after the wave has
  // cleared the objects; the raw pointers could not.
  Ref<GameObject> leftovers[] = {shot, enemy_shot, hole};
  // Switched on here so that finding it off in the shop shows the wave's end did it.
  a.controller->walk_audio->SetActive(true);

  Steps(1);
  EXPECT_TRUE(ended.empty()) << "enemies are still alive";
  KillAll();
  Steps(1);
  EXPECT_EQ(ended, std::vector<int>{1});
  // The counter moves on to 2 as the wave ends, while the text still shows the wave just finished.
  EXPECT_EQ(a.waves->wave_number, 2);
  EXPECT_EQ(a.waves->wave_number_text->text, "1");
  EXPECT_EQ(a.waves->state, "shop");
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FLOAT_EQ(a.stats->max_hp, max_hp + 2);
  EXPECT_FLOAT_EQ(a.stats->hp, hp + 2);
  EXPECT_FLOAT_EQ(a.waves->music_source->volume, 0.2f);
  for (const Ref<GameObject>& g : leftovers) EXPECT_FALSE(g) << "cleared with the wave";
  EXPECT_TRUE(a.waves->shop_audio->activeSelf());
  EXPECT_FALSE(a.controller->walk_audio->activeSelf());
}

// A wave left with a few enemies and no budget, and how long the cycle lets it stand before
// killing them itself.
struct BreakerCase {
  int wave;
  int enemies;
  float seconds;  // until every enemy dies; 0: none dies within 50 s
  int less_than_3_lines;
};

class StuckWave : public WaveTest, public ::testing::WithParamInterface<BreakerCase> {};

TEST_P(StuckWave, BreakerKillsTheLastEnemiesOfAWaveThatCannotEnd) {
  const BreakerCase& c = GetParam();
  Build();
  StartAt(c.wave);
  a.waves->wave_points = 0;  // the budget is spent; these enemies are the wave's last
  for (int i = 0; i < c.enemies; ++i) {
    a.waves->SpawnMonster(a.waves->weak_ranged);
    // SpawnMonster leaves the alive count to its caller, so it is raised here by hand. Without
    // this the count could not come back to exactly 0 after the deaths.
    a.waves->enemies_alive += 1;
  }
  // 2500 steps are 50 s, a little beyond the longest expected wait of 45 s, or 2250 steps. A
  // result of -1 means the enemies outlived that.
  const int steps = StepsUntil([&] { return EnemiesInScene() == 0; }, 2500);
  if (c.seconds == 0) {
    EXPECT_EQ(steps, -1);
    EXPECT_EQ(EnemiesInScene(), c.enemies);
  } else {
    ASSERT_NE(steps, -1);
    EXPECT_NEAR(steps * Time::kFixedDeltaTime, c.seconds, 0.1f);
    EXPECT_EQ(a.waves->enemies_alive, 0);
  }
  EXPECT_EQ(Count("Less than 3"), c.less_than_3_lines);
}

// In wave 1 two enemies are killed after 45 s but three are left alone. In wave 41 even five are
// killed after 45 s, and two go in half that time, 22.5 s. The log line appears only in the cases
// with two enemies.
INSTANTIATE_TEST_SUITE_P(Waves, StuckWave,
                         ::testing::Values(BreakerCase{1, 2, 45.0f, 1}, BreakerCase{1, 3, 0, 0},
                                           BreakerCase{41, 5, 45.0f, 0},
                                           BreakerCase{41, 2, 22.5f, 1}));

TEST_F(WaveTest, APausePressWithinATenthOfASecondIsIgnoredEvenAfterARefusal) {
  Build();
  ASSERT_TRUE(a.waves->paused);  // the scene opens paused
  a.waves->OnPause();            // refused (no wave yet), yet it starts the lock-out
  EXPECT_TRUE(a.waves->paused);
  StartAt(1);
  // No step has run since the refused press, so this one falls inside the lock-out. The game is
  // running because StartAt unpaused it, not because of this press.
  a.waves->OnPause();
  EXPECT_FALSE(a.waves->paused);
  Steps(4);  // 0.08 s
  a.waves->OnPause();
  EXPECT_FALSE(a.waves->paused);
  Steps(2);  // 0.12 s
  a.waves->OnPause();
  EXPECT_TRUE(a.waves->paused);
  EXPECT_TRUE(a.waves->options_screen->activeSelf());
  EXPECT_TRUE(a.waves->pause_screen->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  a.waves->OnPause();  // at once again: ignored
  EXPECT_TRUE(a.waves->paused);
  // The time scale is 0 here, so the lock-out has to run on unscaled time; otherwise these 0.12 s
  // would never pass and the pause could not be left.
  Steps(6);  // frames go on while paused
  a.waves->OnPause();
  EXPECT_FALSE(a.waves->paused);
  EXPECT_FALSE(a.waves->options_screen->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(WaveTest, PauseAndBackAreRefusedInTheShopAndAfterTheMageIsGone) {
  Build();
  StartAt(1);
  ShopManager::OnScreen = true;
  a.waves->OnPause();
  EXPECT_FALSE(a.waves->paused);
  // The flag belongs to the class and not to this scene, so it has to be put back by hand.
  ShopManager::OnScreen = false;
  a.waves->PauseGame();
  a.scene->Destroy(a.player);
  // These 0.2 s let the mage's removal finish and outlast the lock-out, so the refusals below come
  // from the missing mage and not from a press made too soon.
  Steps(10);
  a.waves->OnBack();
  a.waves->OnPause();
  EXPECT_TRUE(a.waves->paused);
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(WaveTest, BackLeavesThePauseOnly) {
  Build();
  StartAt(1);
  a.waves->OnBack();
  EXPECT_FALSE(a.waves->paused);
  EXPECT_EQ(Time::timeScale(), 1);
  // No step separates these presses. A Back press with nothing to leave does not lock out the
  // pause, and Back is not held up by the lock-out that OnPause has just begun.
  a.waves->OnPause();
  ASSERT_TRUE(a.waves->paused);
  a.waves->OnBack();
  EXPECT_FALSE(a.waves->paused);
  EXPECT_FALSE(a.waves->options_screen->activeSelf());
}

TEST_F(GameplayTest, ASecondWaveCycleRemovesItselfAndADestroyedOneCountsAsNone) {
  WaveManager* first = nullptr;
  WaveManager* second = nullptr;
  Load([&](Scene& s) {
    first = s.CreateObject("WaveManager")->AddComponent<WaveManager>();
    second = s.CreateObject("WaveManager2")->AddComponent<WaveManager>();
  });
  EXPECT_EQ(WaveManager::Instance.get(), first);
  // The second cycle is only marked at load; the object itself is gone after the next step.
  EXPECT_TRUE(second->gameObject()->isDestroying());
  Steps(1);
  EXPECT_EQ(engine->scene()->Find("WaveManager2"), nullptr);
  EXPECT_EQ(WaveManager::Instance.get(), first);
  // The pair is drawn at random, so the four possible lines are added up: a sum of 1 means exactly
  // one cycle made a choice.
  EXPECT_EQ(Count("Music Chosen: 0") + Count("Music Chosen: 1") + Count("Music Chosen: 2") +
                Count("Music Chosen: 3"),
            1)
      << "only the first one starts";

  // A reload destroys the first; the new scene's cycle takes its place.
  WaveManager* next = nullptr;
  engine->RegisterScene("Again", [&](Scene& s) {
    next = s.CreateObject("WaveManager")->AddComponent<WaveManager>();
  });
  engine->LoadScene("Again");
  EXPECT_EQ(WaveManager::Instance.get(), next);
  // Three cycles are created in this test but only two of them take the Instance, and the line is
  // logged twice.
  EXPECT_EQ(Count("test"), 2);
}

enum class TamperAt { BeforeStart, WaveEnd, GameOver };

struct TamperCase {
  TamperAt at;
  int trusted_wave;  // the wave the run ends with
};

class WaveCounterGuard : public WaveTest, public ::testing::WithParamInterface<TamperCase> {};

// wave_number is overwritten with 50 before the start, at the wave's end or at the mage's death.
// Each time the cycle must notice it once, put its own value back and use that value for the game
// over and the highscore.
TEST_P(WaveCounterGuard, ACounterChangedBehindTheGameEndsTheRunWithTheTrueWave) {
  const TamperCase& c = GetParam();
  Build();
  if (c.at == TamperAt::BeforeStart) {
    a.waves->wave_number = 50;
    a.waves->StartGame();
    EXPECT_TRUE(started.empty()) << "no wave starts";
  } else {
    StartAt(1);
    // Once the budget is spent, KillAll really reaches the wave's end, which is where that case
    // expects the changed counter to be noticed.
    ASSERT_NE(StepsUntil([&] { return a.waves->wave_points < 1; }, 200), -1);
    a.waves->wave_number = 50;
    if (c.at == TamperAt::WaveEnd)
      KillAll();
    else
      a.stats->KillSelf();
  }
  Steps(2);
  EXPECT_EQ(tampered, 1);
  EXPECT_EQ(Containing("wave counter").size(), 1u);
  EXPECT_EQ(a.waves->wave_number, c.trusted_wave);
  EXPECT_EQ(game_over, std::vector<int>{c.trusted_wave});
  EXPECT_EQ(highscore->text, std::to_string(c.trusted_wave));
  EXPECT_TRUE(ended.empty()) << "no shop after tampering";
  EXPECT_EQ(a.scene->Find("Player"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveCounterGuard,
                         ::testing::Values(TamperCase{TamperAt::BeforeStart, 0},
                                           TamperCase{TamperAt::WaveEnd, 1},
                                           TamperCase{TamperAt::GameOver, 1}));

// Follows the counter through each legitimate change: SetWave gives 5, StartGame 6, the wave's end
// 7. StartWave leaves it at 7, so the death that follows reports 7, and none of this may raise the
// alarm.
TEST_F(WaveTest, TheGamesOwnCounterChangesPassTheGuard) {
  Build();
  a.waves->SetWave(5);
  a.waves->StartGame();
  ASSERT_NE(StepsUntil([&] { return a.waves->wave_points < 1; }, 500), -1);
  KillAll();
  Steps(1);
  EXPECT_EQ(ended, std::vector<int>{6});
  a.waves->StartWave();
  a.stats->KillSelf();
  Steps(1);
  EXPECT_EQ(game_over, std::vector<int>{7});
  EXPECT_EQ(tampered, 0);
  EXPECT_TRUE(Containing("wave counter").empty());
}

TEST_F(WaveTest, StartGameAppliesThePermanentUpgrades) {
  Build(true);
  ProgresisonManager& p = *a.progression;
  p.atk_lvl = 3;
  p.atk_speed_lvl = 2;
  p.armor_lvl = 4;
  p.hp_lvl = 2;
  p.speed_lvl = 3;
  p.stability_lvl = 2;
  p.soul_orb_lvl = 1;
  p.crit_lvl = 5;
  // The starting values are set by hand, before StartAt applies the upgrades, so the results do
  // not depend on the fixture's defaults. Health starts at 40 of 100 to show that the start also
  // fills it up to the raised maximum of 110.
  PlayerStats& s = *a.stats;
  s.atk_damage = 1;
  s.atk_speed = 0.5f;
  s.armor = 0;
  s.max_hp = 100;
  s.hp = 40;
  s.speed = 1;
  s.proj_hits = 1;
  s.soul_orb_level = 0;
  s.critical_chance = 0;
  StartAt(1);
  EXPECT_FLOAT_EQ(s.atk_damage, 2);  // 3 / 2 rounds toward zero
  EXPECT_FLOAT_EQ(s.atk_speed, 0.45f);
  EXPECT_FLOAT_EQ(a.controller->atk_speed_before, 0.45f);
  EXPECT_FLOAT_EQ(s.armor, 4);
  EXPECT_FLOAT_EQ(s.max_hp, 110);
  EXPECT_FLOAT_EQ(s.hp, 110);
  EXPECT_FLOAT_EQ(s.speed, 1.3f);
  EXPECT_EQ(s.proj_hits, 3);
  EXPECT_EQ(s.soul_orb_level, 1);
  EXPECT_FLOAT_EQ(s.critical_chance, 10);
}

// State of the revive before and after one wave start.
struct ReviveCase {
  bool avenger;
  int count, cd;
  int count_after, cd_after;
};

class ReviveRecharge : public WaveTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveRecharge, EachWaveStartCountsTowardTheNextRevive) {
  const ReviveCase& c = GetParam();
  Build();
  a.stats->avenger = c.avenger;
  a.stats->revive_count = c.count;
  a.stats->revive_cd = c.cd;
  a.waves->StartWave();
  EXPECT_EQ(a.stats->revive_count, c.count_after);
  EXPECT_EQ(a.stats->revive_cd, c.cd_after);
}

// With the avenger and no revive held, a cooldown of 1 drops to 0; at 0 the wave start grants the
// revive and resets the cooldown to 5. A cooldown of -1 stays as it is, and so does everything
// when a revive is already held or the avenger is missing.
INSTANTIATE_TEST_SUITE_P(Waves, ReviveRecharge,
                         ::testing::Values(ReviveCase{true, 0, 1, 0, 0},
                                           ReviveCase{true, 0, 0, 1, 5},
                                           ReviveCase{true, 0, -1, 0, -1},
                                           ReviveCase{true, 1, 0, 1, 0},
                                           ReviveCase{false, 0, 0, 0, 0}));

TEST_F(WaveTest, TheMusicPairIsChosenOnceAndTheHardTrackComesAfterWaveThirty) {
  // The scene stores pointers to these elements, so the vector must be filled completely before
  // Load takes their addresses; growing it later could move them.
  std::vector<AudioClip> clips;
  for (int i = 0; i < 8; ++i)
    clips.emplace_back("music" + std::to_string(i), std::vector<int16_t>{0});
  int chosen = -1;
  Load([&](Scene& s) {
    a.scene = &s;
    Waves(s, a);
    a.waves->music_source = s.CreateObject("Music")->AddComponent<AudioSource>();
    // Listed as easy and hard side by side, so pair n sits at clips 2n and 2n + 1; pair 2 is
    // music4 and music5.
    const AudioClip** slots[] = {&a.waves->music_1_easy, &a.waves->music_1_hard,
                                 &a.waves->music_2_easy, &a.waves->music_2_hard,
                                 &a.waves->music_3_easy, &a.waves->music_3_hard,
                                 &a.waves->music_4_easy, &a.waves->music_4_hard};
    for (int i = 0; i < 8; ++i) *slots[i] = &clips[static_cast<size_t>(i)];
  });
  Steps(1);
  // The choice is random, so it is read back from the log, where its line must appear exactly
  // once.
  for (int n = 0; n < 4; ++n)
    if (Count("Music Chosen: " + std::to_string(n)) == 1) chosen = n;
  ASSERT_NE(chosen, -1);
  EXPECT_EQ(a.waves->music_easy, &clips[static_cast<size_t>(2 * chosen)]);
  EXPECT_EQ(a.waves->music_hard, &clips[static_cast<size_t>(2 * chosen + 1)]);

  a.waves->StartGame();
  EXPECT_EQ(a.waves->music_source->clip, a.waves->music_easy);
  EXPECT_TRUE(a.waves->music_source->isPlaying());
  // Wave 30 is the last with the easy track and 31 the first with the hard one, so both sides of
  // the limit are tried.
  a.waves->SetWave(30);
  a.waves->StartWave();
  EXPECT_EQ(a.waves->music_source->clip, a.waves->music_easy);
  a.waves->SetWave(31);
  a.waves->StartWave();
  EXPECT_EQ(a.waves->music_source->clip, a.waves->music_hard);
  EXPECT_FALSE(a.waves->can_change_music);
}

}  // namespace
}  // namespace sw::test

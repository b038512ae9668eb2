/*
 * Checks how the mage takes damage, heals, shields itself, revives and dies. Each test calls
 * Build, which loads a scene, leaves the pause and waits out the starting invulnerability, then
 * writes fields of a.stats directly and either calls one of its methods or advances the game with
 * Steps. A step is 0.02 seconds, so 50 steps are one second of play. Hits come through ShotHits
 * when the whole path from enemy shot to mage matters, and through TakeDamage when only the mage's
 * own rules do. Ends of the run are collected in game_over by an event callback.
 */
#include <cmath>

#include "gameplay_fixture.h"

namespace sw::test {
namespace {

class PlayerTest : public GameplayTest {
 protected:
  /// A mage (with its controller when asked), the wave cycle, an enemy shot template and a
  /// shooter to fire it. Play runs from the start.
  void Build(bool controller = false) {
    Load([&](Scene& s) {
      a.scene = &s;
      a.sfx = Sfx(s);
      Mage(s, a, controller);
      Waves(s, a);
      a.stats->wave_manager = a.waves;
      a.stats->progression_manager = a.progression;
      a.stats->EndGame = s.CreateObject("EndGame");
      a.stats->Loading = s.CreateObject("Loading");
      a.stats->CouldNotLoad = s.CreateObject("CouldNotLoad");
      a.stats->Scoreboard = s.CreateObject("Scoreboard");
      // These two start hidden so that the game-over test can see them being switched on.
      for (auto* g : {a.stats->EndGame.get(), a.stats->Scoreboard.get()}) g->SetActive(false);
      highscore = s.CreateObject("Highscore")->AddComponent<ui::Text>();
      a.stats->highscore_text = highscore;
      a.stats->hp_count = s.CreateObject("HpCount")->AddComponent<ui::Text>();
      a.stats->hp_bar = s.CreateObject("HpBar")->AddComponent<ui::Slider>();
      shooter = s.CreateObject("Shooter")->AddComponent<EnemyStats>();
      shooter->transform().SetPosition(Vec2{6, 3});
    });
    Steps(1);
    a.waves->UnpauseGame();
    Steps(30);  // past the invulnerability the mage starts with
    RunEvents::GameOver.AddCallback([this](int w) { game_over.push_back(w); });
  }
  /// An enemy shot of `damage` arriving on the mage.
  void ShotHits(float damage) {
    // The damage goes on the shooter, because the shot takes it from there, and it must be in
    // place before the steps run.
    shooter->atk_damage = damage;
    GameObject* shot = a.scene->Instantiate(a.enemy_shot, a.player->transform().position(), 0);
    // Linked between creation and the first step, so the shot knows its shooter by the time it
    // touches the mage.
    shot->GetComponent<ProjectileEnemy>()->enemy_stats = shooter;
    Steps(2);
  }

  Arena a;
  EnemyStats* shooter = nullptr;
  ui::Text* highscore = nullptr;
  // The wave number from each GameOver event. Its size tells how often the run ended, and an empty
  // list means a revive prevented it.
  std::vector<int> game_over;
};

// The expected loss is raw * (1 - armor / 100) with armour capped at 90: 8 at 50 % gives 4, and
// 100 at a capped 90 % gives 10.
struct ArmorCase {
  float armor;
  float raw;
  float dealt;
};

class Armor : public PlayerTest, public ::testing::WithParamInterface<ArmorCase> {};

TEST_P(Armor, AnEnemyShotIsReducedByArmourPercentNotBelowZero) {
  const ArmorCase& c = GetParam();
  Build();
  a.stats->armor = c.armor;
  ShotHits(c.raw);
  EXPECT_FLOAT_EQ(a.stats->max_hp - a.stats->hp, c.dealt);
  EXPECT_LE(a.stats->armor, 90);
  // The timer counts up from 0 and the mage is invulnerable while it is below i_window, so an
  // accepted hit shows as a small timer.
  EXPECT_LT(a.stats->i_window_timer, a.stats->i_window) << "the accepted hit opened the window";
}

INSTANTIATE_TEST_SUITE_P(Player, Armor,
                         // Armour above 90 is put back to 90 at the step before the shot lands.
                         ::testing::Values(ArmorCase{50, 8, 4}, ArmorCase{90, 100, 10},
                                           ArmorCase{100, 100, 10}, ArmorCase{0, 5, 5}));

// Without a floor, 10 damage at 150 % armour would come out as -5 and lift the health from 50 to
// 55.
TEST_F(PlayerTest, ArmourAboveAHundredMakesAHitDealNothingRatherThanHeal) {
  Build();
  a.stats->hp = 50;
  a.stats->armor = 150;  // as it stands between the cap and a contact
  shooter->atk_damage = 10;
  // Placed away from the mage, so that the direct call below is what makes the contact.
  GameObject* shot = a.scene->Instantiate(a.enemy_shot, Vec3{5, 5, 0}, 0);
  auto* enemy_shot = shot->GetComponent<ProjectileEnemy>();
  enemy_shot->enemy_stats = shooter;
  // Called by hand because a step would first put the armour back to 90. With no step afterwards,
  // the timer also still reads exactly 0.
  enemy_shot->OnTriggerEnter2D(a.player->GetComponent<Collider2D>());
  EXPECT_FLOAT_EQ(a.stats->hp, 50);
  EXPECT_FLOAT_EQ(a.stats->i_window_timer, 0) << "the hit still counts";
}

TEST_F(PlayerTest, HitsWithinTheWindowChangeNothingAndTheMageShowsHalfSeen) {
  Build();
  a.stats->TakeDamage(10);
  EXPECT_FLOAT_EQ(a.stats->hp, 90);
  EXPECT_EQ(a.stats->player_graph->color, (Color{1, 1, 1, 0.5f}));
  // Ten steps are 0.2 seconds, still inside the window opened by the first hit.
  Steps(10);
  a.stats->TakeDamage(10);
  EXPECT_FLOAT_EQ(a.stats->hp, 90);
  EXPECT_LT(a.stats->i_window_timer, a.stats->i_window) << "an ignored hit does not restart it";
  // 30 steps after the accepted hit the window is over: the colour is opaque again and the next
  // hit counts.
  Steps(20);
  EXPECT_EQ(a.stats->player_graph->color, Color::White());
  a.stats->TakeDamage(10);
  EXPECT_FLOAT_EQ(a.stats->hp, 80);
  // Moves the timer past the window, so the next hit is accepted without waiting.
  a.stats->i_window_timer = 1;
  a.stats->TakeDamage(500);
  EXPECT_FLOAT_EQ(a.stats->hp, 0) << "health stops at 0";
}

// A random dodge is measured over 300 hits. The bounds lie 30 either side of 100, which fits a
// chance of about one in three.
TEST_F(PlayerTest, AGnomesDodgedHitStillOpensTheWindow) {
  Build();
  a.stats->gnome = true;
  int dodged = 0;
  for (int i = 0; i < 300; ++i) {
    // Both values are reset each round. With the window of the previous round still open the hit
    // would be ignored, the health would stay at 100 and the round would wrongly count as a dodge.
    a.stats->hp = 100;
    a.stats->i_window_timer = 1;
    a.stats->TakeDamage(1);
    EXPECT_FLOAT_EQ(a.stats->i_window_timer, 0);
    dodged += a.stats->hp == 100;
  }
  EXPECT_GT(dodged, 70);
  EXPECT_LT(dodged, 130);
}

struct HpTextCase {
  float hp, max_hp;
  const char* text;
};

class HealthCount : public PlayerTest, public ::testing::WithParamInterface<HpTextCase> {};

TEST_P(HealthCount, RoundsHalvesToEven) {
  const HpTextCase& c = GetParam();
  Build();
  a.stats->max_hp = c.max_hp;
  a.stats->hp = c.hp;
  a.stats->CheckHP();
  EXPECT_EQ(a.stats->hp_count->text, c.text);
  // The bar keeps the fraction that the text rounds away, so it stands at 36.5 where the text says
  // 36.
  EXPECT_FLOAT_EQ(a.stats->hp_bar->value(), std::min(c.hp, c.max_hp));
}

INSTANTIATE_TEST_SUITE_P(Player, HealthCount,
                         ::testing::Values(HpTextCase{37, 100, "37/100"},
                                           HpTextCase{36.5f, 100, "36/100"},
                                           HpTextCase{37.5f, 100.5f, "38/100"},
                                           HpTextCase{130, 120, "120/120"}));

// The bonus is damage * rage_lvl * (0.5 - hp / max_hp), and nothing from half health upward. At
// level 2 and 25 of 100 health the factor is 2 * 0.25 = 0.5, giving 5 on an attack of 10 and 2 on
// a body damage of 4.
struct RageCase {
  int rage_lvl;
  float hp;
  float rage_damage, rage_body_damage;
};

class Rage : public PlayerTest, public ::testing::WithParamInterface<RageCase> {};

TEST_P(Rage, GrowsWithTheHealthMissingBelowHalf) {
  const RageCase& c = GetParam();
  Build();
  a.stats->rage_lvl = c.rage_lvl;
  a.stats->atk_damage = 10;
  a.stats->body_damage = 4;
  a.stats->max_hp = 100;
  a.stats->hp = c.hp;
  a.stats->revive_count = 1;  // a health of 0 is a revive, not the end of this test
  Steps(1);
  EXPECT_FLOAT_EQ(a.stats->rage_damage, c.rage_damage);
  EXPECT_FLOAT_EQ(a.stats->rage_body_damage, c.rage_body_damage);
}

// In the last row the bonus matches a health of 0, not the half health a revive gives, which would
// yield no rage.
INSTANTIATE_TEST_SUITE_P(Player, Rage,
                         ::testing::Values(RageCase{2, 25, 5, 2}, RageCase{2, 60, 0, 0},
                                           RageCase{2, 50, 0, 0}, RageCase{0, 10, 0, 0},
                                           RageCase{1, 0.0f, 5, 2}));

struct RegenCase {
  int enemies_alive;
  float gained;  // at the first tick
};

class Regeneration : public PlayerTest, public ::testing::WithParamInterface<RegenCase> {};

TEST_P(Regeneration, HealsPerEnemyAliveAndNeverAboveMaximum) {
  const RegenCase& c = GetParam();
  Build();
  a.stats->hp_regen = 30;  // 1 % of the maximum per enemy alive, once a second
  a.stats->max_hp = 100;
  a.stats->hp = 50;
  // A full second is already on the ticker, so the first heal falls on the very next step.
  a.stats->regen_ticker = 1;
  // The count is written directly, with no enemies in the scene. A negative count must heal
  // nothing rather than drain health.
  a.waves->enemies_alive = c.enemies_alive;
  Steps(1);
  EXPECT_FLOAT_EQ(a.stats->hp, 50 + c.gained);
  Steps(25);
  EXPECT_FLOAT_EQ(a.stats->hp, 50 + c.gained) << "once a second";
  // The next tick falls within these 40 steps and would give 102.5 with three enemies, so the cap
  // at 100 shows. With no gain the health stays at 99.5.
  a.stats->hp = 99.5f;
  Steps(40);
  EXPECT_FLOAT_EQ(a.stats->hp, c.gained > 0 ? 100 : 99.5f);
}

INSTANTIATE_TEST_SUITE_P(Player, Regeneration,
                         ::testing::Values(RegenCase{0, 0}, RegenCase{3, 3}, RegenCase{-2, 0}));

TEST_F(PlayerTest, ARevivePutsTheMageBackAtHalfHealthAndKillsAboutHalfTheEnemies) {
  Build();
  for (int i = 0; i < 12; ++i) a.scene->Instantiate(a.enemy, Vec3{-6.0f + i, 3, 0}, 0);
  Steps(1);
  a.stats->revive_count = 1;
  // Writing the health does nothing by itself; the death is noticed during the following step.
  a.stats->hp = 0;
  Steps(1);
  EXPECT_TRUE(a.stats->isAlive);
  EXPECT_FLOAT_EQ(a.stats->hp, 50);
  EXPECT_EQ(a.stats->revive_count, 0);
  const size_t left = a.scene->FindGameObjectsWithTag("Enemy").size();
  // Chance picks the enemies that die, so the bounds ask only that some die and some live.
  EXPECT_GT(left, 0u);
  EXPECT_LT(left, 12u);
  // The one revive is spent, so the same zero health now ends the run and removes the mage.
  a.stats->hp = 0;
  Steps(1);
  EXPECT_EQ(game_over.size(), 1u);
  EXPECT_EQ(a.scene->Find("Player"), nullptr);
}

// A health of 0 with three revives would bring the mage back; KillSelf must end the run
// regardless.
TEST_F(PlayerTest, KillSelfEndsTheRunWithRevivesLeft) {
  Build();
  a.stats->revive_count = 3;
  a.stats->KillSelf();
  Steps(1);
  EXPECT_EQ(game_over.size(), 1u);
}

TEST_F(PlayerTest, GameOverSavesTheSoulOrbsStopsPlayAndShowsTheBoard) {
  Build();
  a.progression->soul_orbs = 42;
  a.waves->music_source = a.scene->CreateObject("Music")->AddComponent<AudioSource>();
  a.waves->music_source->volume = 0.7f;
  a.waves->SetWave(7);
  a.waves->enemies_alive = 1;  // the wave is still on
  // Hidden by hand, so the check after the game over proves that stopping play does not bring the
  // pause screen up.
  a.waves->pause_screen->SetActive(false);
  a.stats->KillSelf();
  // These pointers are taken before the step because the mage is destroyed during it, and a.stats
  // must not be read after that.
  GameObject* end_game = a.stats->EndGame.get();
  GameObject* loading = a.stats->Loading.get();
  GameObject* could_not_load = a.stats->CouldNotLoad.get();
  GameObject* board = a.stats->Scoreboard.get();
  Steps(1);
  EXPECT_EQ(Count("Game Over"), 1);
  // The default of -1 tells a missing entry from a stored number.
  EXPECT_EQ(SaveManager::GetValue("soul_orbs", -1), 42);
  EXPECT_TRUE(end_game->activeSelf());
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_FALSE(could_not_load->activeSelf());
  EXPECT_TRUE(board->activeSelf());
  EXPECT_EQ(highscore->text, "7");
  EXPECT_EQ(game_over, std::vector<int>{7});
  EXPECT_FLOAT_EQ(a.waves->music_source->volume, 0);
  EXPECT_TRUE(a.waves->paused);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(a.waves->pause_screen->activeSelf());
  EXPECT_EQ(a.scene->Find("Player"), nullptr);
  // Further steps must not report the end of the run a second time.
  Steps(5);
  EXPECT_EQ(Count("Game Over"), 1);
}

TEST_F(PlayerTest, GameOverWithoutTheProgressionComponentKeepsTheStoredOrbs) {
  Build();
  // A stored amount that would visibly change if the game over wrote orbs without having a
  // progression component to read them from.
  SaveManager::SetValue("soul_orbs", 900);
  a.stats->progression_manager = nullptr;
  a.stats->KillSelf();
  Steps(1);
  EXPECT_EQ(game_over.size(), 1u);
  EXPECT_EQ(SaveManager::GetValue("soul_orbs", -1), 900);
}

TEST_F(PlayerTest, TheShieldRecharges) {
  Build();
  a.stats->shield_lvl = 2;
  // With no cooldown left, a single step raises the shield.
  a.stats->shield_cooldown = 0;
  Steps(1);
  EXPECT_TRUE(a.stats->shield_up);
  EXPECT_EQ(a.stats->shield_sprite->color, (Color{0.5f, 0.95f, 1, 0.12f}));
  a.stats->BreakShield(a.stats->i_window);
  EXPECT_FALSE(a.stats->shield_up);
  EXPECT_EQ(a.stats->shield_sprite->color, (Color{1, 1, 1, 0}));
  // At level 2 the recharge takes 8 seconds, or 400 steps: 395 steps are just too few, and ten
  // more are enough.
  Steps(395);
  EXPECT_FALSE(a.stats->shield_up);
  Steps(10);
  EXPECT_TRUE(a.stats->shield_up) << "back after 16 / 2 seconds";
}

TEST_F(PlayerTest, TheProtectorsShieldBreaksIntoARingOfThirtyShots) {
  Build(true);
  a.shot = ShotTemplate(*a.scene);
  a.controller->projectile = a.shot;
  a.stats->protector = true;
  a.stats->proj_size = 1.5f;
  a.stats->shield_lvl = 1;
  a.stats->shield_up = true;
  // Counted first so that projectiles already present are left out of the result.
  const size_t before = a.scene->FindGameObjectsWithTag("Projectile").size();
  a.stats->BreakShield(0);
  auto shots = a.scene->FindGameObjectsWithTag("Projectile");
  ASSERT_EQ(shots.size() - before, 30u);
  for (size_t i = 0; i < 30; ++i) {
    GameObject* shot = shots[before + i];
    // Shot i points at -180 + 12 * i degrees, so the last one is at 168. The remainder treats
    // angles a full turn apart as equal, such as 180 and -180. Indexing from `before` relies on
    // new shots being listed last, in the order they were fired.
    const float turn = shot->transform().rotation() - (-180.0f + 12.0f * static_cast<float>(i));
    EXPECT_NEAR(std::remainder(turn, 360.0f), 0, 1e-3f) << "shot " << i;
    EXPECT_FLOAT_EQ(shot->transform().localScale().x, 1.5f);
  }
}

enum class Breaker { EnemyShot, Touch };

// What breaks the shield, and whether the mage is invulnerable right after.
struct ShieldCase {
  Breaker by;
  bool invulnerable_after;
};

class ShieldBreak : public PlayerTest, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(ShieldBreak, TheShieldTakesTheHitAndOnlyAShotOpensTheWindow) {
  const ShieldCase& c = GetParam();
  Build(true);
  a.stats->shield_lvl = 1;
  a.stats->shield_up = true;
  // A cooldown still to run keeps the shield from coming straight back up.
  a.stats->shield_cooldown = 16;
  if (c.by == Breaker::EnemyShot) {
    ShotHits(30);
  } else {
    auto* spec = a.enemy->GetComponent<EnemyStats>();
    spec->melee_atk_damage = 30;
    GameObject* e =
        a.scene->Instantiate(a.enemy, a.player->transform().position() + Vec3{0.5f, 0.3f, 0}, 0);
    // With its behaviour off the enemy neither moves nor fires, so its touch is what breaks the
    // shield.
    e->GetComponent<RangedBehavior>()->SetEnabled(false);
    Steps(3);
  }
  EXPECT_FALSE(a.stats->shield_up);
  EXPECT_FLOAT_EQ(a.stats->hp, a.stats->max_hp) << "the shield took the hit";
  // A second hit probes the window: after a shot it is ignored, after a touch it costs the full
  // 10.
  a.stats->TakeDamage(10);
  EXPECT_FLOAT_EQ(a.stats->hp, a.stats->max_hp - (c.invulnerable_after ? 0 : 10));
}

INSTANTIATE_TEST_SUITE_P(Player, ShieldBreak,
                         ::testing::Values(ShieldCase{Breaker::EnemyShot, true},
                                           ShieldCase{Breaker::Touch, false}));

TEST_F(PlayerTest, AnAbsorbentMageHealsFromShotsInsideTheWindow) {
  Build();
  a.stats->absorbent = true;
  a.stats->hp = 50;
  ShotHits(10);
  // The hit takes 10 and 1 comes back: 50 - 10 + 1 = 41. Without the healing it would be 40.
  EXPECT_FLOAT_EQ(a.stats->hp, 41);
}

TEST_F(PlayerTest, ASadisticMageHurtsTheShooterByItsArmour) {
  Build();
  a.stats->sadistic = true;
  a.stats->armor = 20;
  shooter->max_hp = shooter->hp = 100;
  ShotHits(10);
  // The shooter loses 20, the value of the armour, not the 10 it dealt or the 2 that were blocked.
  // The mage still takes 10 * 0.8 = 8.
  EXPECT_FLOAT_EQ(shooter->hp, 80);
  EXPECT_FLOAT_EQ(a.stats->hp, 92);
}

}  // namespace
}  // namespace sw::test

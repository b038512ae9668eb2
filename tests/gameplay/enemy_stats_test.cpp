/*
 * Checks how an enemy takes damage, shows it and dies, by hitting copies of the weak enemy
 * template and reading the result from its fields, the floating numbers and the dropped objects.
 * Each test builds the arena first, then adjusts the mage's stats, the wave or the template around
 * the spawning of an enemy. Play stays stopped while single hits are examined, so timed effects
 * come in only where a test calls Run() and steps frames. Parameterised cases share one body and
 * differ in their numbers.
 */
#include <cmath>
#include <limits>

#include "effects/fragmenter_script.h"
#include "gameplay_fixture.h"
#include "platform/render/particle_system.h"

namespace sw::test {
namespace {

constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kMagenta{1, 0, 1, 1};

class EnemyTest : public GameplayTest {
 protected:
  /// The wave cycle (for its wave number) and a mage; play stays stopped until Run().
  void Build() {
    // Mage() and Waves() must both run before the fields below are set: a.stats comes from the
    // first, a.waves and a.enemy from the second.
    Load([&](Scene& s) {
      a.scene = &s;
      a.sfx = Sfx(s);
      Mage(s, a, false);
      Waves(s, a);
      a.stats->i_window = 1e9f;
      a.stats->wave_manager = a.waves;
      a.stats->critical_chance = 0;
      a.stats->critical_multiplier = 2;
      soul_orb = s.CreateTemplate("SoulOrb");
      healing_orb = s.CreateTemplate("HealingOrb");
      blood = s.CreateTemplate("Blood");
      fragmenter = s.CreateTemplate("Fragmenter");
      fragmenter->AddComponent<FragmenterScript>();
      // The drops go on this one template, so the other templates made by Waves() have none.
      auto* e = a.enemy->GetComponent<EnemyStats>();
      e->souls_orb = soul_orb;
      e->healing_orb = healing_orb;
      e->blood_particles = blood;
      e->fragmenter = fragmenter;
    });
    Steps(1);  // the wave cycle pauses play as the scene opens
    // The callback holds this fixture; GameplayTest::TearDown() clears the event before the
    // fixture goes away.
    RunEvents::EnemyKilled.AddCallback([this](GameObject*) { ++killed; });
  }
  /// A started enemy of the weak template at (x, y).
  EnemyStats* Enemy(float max_hp = 10, Vec2 at = {0, 2}) {
    // Changes the template itself, so the value stays until the next call sets it again. Other
    // template fields and the wave number have to be set before this call, because the enemy
    // starts inside it.
    a.enemy->GetComponent<EnemyStats>()->max_hp = max_hp;
    GameObject* g = a.scene->Instantiate(a.enemy, Vec3{at.x, at.y, 0}, 0);
    engine->Frame(Time::kFixedDeltaTime);  // runs its Start, with play stopped
    return g->GetComponent<EnemyStats>();
  }
  std::vector<WorldText*> Numbers() const {
    std::vector<WorldText*> out;
    // Templates carry the same name as their copies, so the tests rely on objects() listing copies
    // only. They also take back() as the newest number, which needs creation order.
    for (auto& o : a.scene->objects())
      if (o->name == "DamageText" && !o->isDestroying())
        out.push_back(o->GetComponent<WorldText>());
    return out;
  }
  int Copies(const std::string& name) const {
    int n = 0;
    // Unlike Numbers(), this also counts objects already marked for destruction.
    for (auto& o : a.scene->objects()) n += o->name == name;
    return n;
  }
  void Run() { a.waves->UnpauseGame(); }

  Arena a;
  GameObject *soul_orb = nullptr, *healing_orb = nullptr, *blood = nullptr, *fragmenter = nullptr;
  int killed = 0;
};

struct LevelCase {
  int wave;
  float factor;        // on health and both damages
  float speed_factor;  // on the shot interval
  int resistance;      // from 5
};

class LevelFactor : public EnemyTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelFactor, ScalesTheTemplateToTheWave) {
  const LevelCase& c = GetParam();
  Build();
  auto* t = a.enemy->GetComponent<EnemyStats>();
  t->atk_damage = 2;
  t->melee_atk_damage = 3;
  t->atk_speed = 1;
  t->projectile_resistance = 5;
  a.waves->SetWave(c.wave);
  // The template still has hp 3 from EnemySpec while Enemy() sets max_hp to 10, so hp equal to the
  // scaled max_hp shows that starting the enemy refills it.
  EnemyStats* e = Enemy(10);
  // The tolerance grows with the factor: at wave 100 the expected health is 1210 and may be off by
  // 0.121.
  EXPECT_NEAR(e->max_hp, 10 * c.factor, 1e-3f * c.factor);
  EXPECT_FLOAT_EQ(e->hp, e->max_hp);
  EXPECT_NEAR(e->atk_damage, 2 * c.factor, 1e-3f * c.factor);
  EXPECT_NEAR(e->melee_atk_damage, 3 * c.factor, 1e-3f * c.factor);
  EXPECT_NEAR(e->atk_speed, c.speed_factor, 1e-5f);
  EXPECT_EQ(e->projectile_resistance, c.resistance);
}

INSTANTIATE_TEST_SUITE_P(Enemies, LevelFactor,
                         ::testing::Values(LevelCase{9, 1, 1, 5}, LevelCase{10, 1.2f, 1, 5},
                                           LevelCase{25, 2, 1, 5}, LevelCase{60, 8.2f, 1, 11},
                                           LevelCase{100, 121, 0.76f, 125}));

TEST_F(EnemyTest, TheLevelFactorOfAnAbsurdWaveSaturatesInsteadOfWrapping) {
  Build();
  auto* t = a.enemy->GetComponent<EnemyStats>();
  t->atk_damage = 2;
  t->projectile_resistance = 5;
  // A float overflow would show here as infinity, and a wrapped integer could show as a negative
  // resistance.
  for (int wave : {1'000'000, std::numeric_limits<int>::max()}) {
    a.waves->SetWave(wave);
    EnemyStats* e = Enemy(10);
    EXPECT_TRUE(std::isfinite(e->max_hp) && e->max_hp > 1e6f) << wave;
    EXPECT_TRUE(std::isfinite(e->atk_damage) && e->atk_damage > 1e6f) << wave;
    EXPECT_GT(e->projectile_resistance, 1'000'000) << wave;
  }
}

struct NumberCase {
  float damage;
  const char* shown;  // null: no number
};

class DamageNumber : public EnemyTest, public ::testing::WithParamInterface<NumberCase> {};

// Doubling comes before rounding: 0.75 gives 1.5 and shows 2, 1.25 gives 2.5 and also shows 2,
// 1.75 gives 3.5 and shows 4. A result of zero, as from 0.25, shows no number, and neither does
// infinite damage.
TEST_P(DamageNumber, ShowsTwiceTheHealthRemovedRoundedHalfToEven) {
  const NumberCase& c = GetParam();
  Build();
  EnemyStats* e = Enemy(100);
  e->RemoveHP(c.damage);
  EXPECT_FLOAT_EQ(e->hp, 100 - c.damage);
  auto numbers = Numbers();
  if (!c.shown) {
    EXPECT_TRUE(numbers.empty());
    return;
  }
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0]->text, c.shown);
  EXPECT_EQ(numbers[0]->color, Color::White());
  Steps(30);  // 0.6 s of play later it is gone
  Run();
  Steps(30);
  EXPECT_TRUE(Numbers().empty());
}

INSTANTIATE_TEST_SUITE_P(Enemies, DamageNumber,
                         ::testing::Values(NumberCase{0.25f, nullptr}, NumberCase{0.75f, "2"},
                                           NumberCase{0.3f, "1"}, NumberCase{1.25f, "2"},
                                           NumberCase{1.75f, "4"}, NumberCase{INFINITY, nullptr}));

struct CriticalCase {
  float chance;
  bool marked;
  std::vector<bool> critical;  // per hit
};

class Critical : public EnemyTest, public ::testing::WithParamInterface<CriticalCase> {};

TEST_P(Critical, ChanceIsAStrictPercentageAndAMarkGuaranteesOne) {
  const CriticalCase& c = GetParam();
  Build();
  a.stats->critical_chance = c.chance;
  a.stats->critical_multiplier = 3;
  EnemyStats* e = Enemy(1000);
  e->marked = c.marked;
  // No frame runs between hits, so older numbers remain and the last one belongs to this hit. The
  // enemy outlives the longest case: 400 plain hits leave it 600 of 1000.
  for (size_t i = 0; i < c.critical.size(); ++i) {
    const float before = e->hp;
    e->RemoveHP(1);
    const bool crit = c.critical[i];
    EXPECT_FLOAT_EQ(before - e->hp, crit ? 3 : 1) << "hit " << i;
    WorldText* number = Numbers().back();
    EXPECT_EQ(number->color, crit ? kCyan : Color::White()) << "hit " << i;
    EXPECT_FLOAT_EQ(number->transform().localScale().x, crit ? 1.2f : 1) << "hit " << i;
  }
  EXPECT_FALSE(e->marked);
}

// Zero chance must not fire in 400 rolls, and 100 must fire in 20 out of 20. The mark makes the
// first hit critical and is used up, so the next three are plain.
INSTANTIATE_TEST_SUITE_P(Enemies, Critical,
                         ::testing::Values(CriticalCase{0, false, std::vector<bool>(400, false)},
                                           CriticalCase{0, true, {true, false, false, false}},
                                           CriticalCase{100, false, std::vector<bool>(20, true)}));

TEST_F(EnemyTest, TheSecondRollMultipliesOnceMoreAndShowsMagentaAtNormalSize) {
  Build();
  a.stats->critical_chance = 50;
  a.stats->critical_multiplier = 2;
  a.stats->speculator = true;
  EnemyStats* e = Enemy(100000);
  int by_kind[4] = {};
  for (int i = 0; i < 200; ++i) {
    const float before = e->hp;
    e->RemoveHP(1);
    const float dealt = before - e->hp;
    WorldText* number = Numbers().back();
    // Size is the only sign of the first roll once the second has turned the number magenta; 1.1
    // lies between the normal 1 and the critical 1.2.
    const bool first = number->transform().localScale().x > 1.1f;
    const bool second = number->color == kMagenta;
    if (!second) {
      EXPECT_EQ(number->color, first ? kCyan : Color::White());
    }
    EXPECT_FLOAT_EQ(dealt, std::pow(2.0f, static_cast<float>(first + second))) << "hit " << i;
    // Index 0 is neither roll, 1 the second only, 2 the first only and 3 both, dealing 1, 2, 2 and
    // 4. At 50 percent each kind should come up about 50 times in 200, so more than 10 is a wide
    // margin.
    ++by_kind[first * 2 + second];
  }
  for (int kind = 0; kind < 4; ++kind) EXPECT_GT(by_kind[kind], 10) << "kind " << kind;
}

struct ColdCase {
  bool freezer;
  float cold_after_many;  // approximately
  bool dies;
};

class Cold : public EnemyTest, public ::testing::WithParamInterface<ColdCase> {};

TEST_P(Cold, HitsSlowTheEnemyDownToAFloorUnlessTheFreezerLetsItFreeze) {
  const ColdCase& c = GetParam();
  Core::OptionFlags::ParticlesActivated = true;
  Build();
  // The ice has to hang on the template before Enemy() copies it.
  GameObject* ice = a.enemy->CreateChild("Ice");
  ice->AddComponent<ParticleSystem>();
  ice->AddComponent<IceController>();
  a.stats->cold_lvl = 30;
  a.stats->freezer = c.freezer;
  EnemyStats* e = Enemy(100);
  GameObject* body = e->gameObject();
  auto* particles = body->GetComponentInChildren<ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  EXPECT_FLOAT_EQ(particles->startColor.a, 0) << "a warm enemy shows no ice";
  e->RemoveHP(0);
  EXPECT_NEAR(e->cold_multiplier(), 0.7f, 1e-5f);
  EXPECT_NEAR(particles->startColor.a, 0.3f, 1e-5f);
  bool died = false;
  // Hits of 0 still chill. The expected ends fit steps of 0.3: 0.7, 0.4, 0.1, where the enemy
  // stays without the freezer; with it the next hit gives -0.2 and kills. Ice opacity is 1 minus
  // the multiplier, held at 1 when that would be 1.2.
  for (int i = 0; i < 1000 && !died; ++i) {
    e->RemoveHP(0);
    died = body->isDestroying();
  }
  EXPECT_NEAR(e->cold_multiplier(), c.cold_after_many, 1e-5f);
  EXPECT_NEAR(particles->startColor.a, std::min(1.0f, 1 - c.cold_after_many), 1e-5f);
  EXPECT_EQ(died, c.dies);
  EXPECT_EQ(killed, c.dies ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Enemies, Cold,
                         ::testing::Values(ColdCase{false, 0.1f, false},
                                           ColdCase{true, -0.2f, true}));

TEST_F(EnemyTest, AnUndefinedAmountHurtsNothing) {
  Build();
  EnemyStats* e = Enemy(100);
  e->RemoveHP(NAN);
  EXPECT_FLOAT_EQ(e->hp, 100);
  // The killing hit shows that NaN did not get into the health, where every comparison with zero
  // would fail.
  e->RemoveHP(e->hp + 1);
  EXPECT_TRUE(e->gameObject()->isDestroying());
}

TEST_F(EnemyTest, LifeStealHealsByTheDamageBeforeCriticals) {
  Build();
  a.stats->critical_chance = 100;
  a.stats->critical_multiplier = 2;
  a.stats->life_steal = 0.03f;
  a.stats->max_hp = 100;
  a.stats->hp = 50;
  EnemyStats* e = Enemy(100);
  e->RemoveHP(10);
  EXPECT_FLOAT_EQ(e->hp, 80);
  // 3 percent of the original 10 is 0.3; the doubled 20 would have healed 0.6.
  EXPECT_FLOAT_EQ(a.stats->hp, 50.3f);
  a.stats->hp = 100;
  e->RemoveHP(10);
  EXPECT_FLOAT_EQ(a.stats->hp, 100) << "no life steal at full health";
}

TEST_F(EnemyTest, DeathRunsOnceWithItsDropsAndCountsTheEnemyOut) {
  Build();
  a.stats->soul_orb_level = 99;    // a soul orb always drops
  a.stats->healing_orb_lvl = 100;  // a healing orb always drops
  a.stats->proj_fragments = 1;
  // Enemy() instantiates directly, so the living count is set by hand for the death to lower it
  // from 3 to 2.
  a.waves->enemies_alive = 3;
  EnemyStats* e = Enemy(10);
  e->projectile_generation = 2;
  e->RemoveHP(4);
  EXPECT_FLOAT_EQ(e->hp, 6);
  EXPECT_FLOAT_EQ(e->now_color.a, 1.1f);  // the share of health left + 0.5
  e->RemoveHP(6);
  EXPECT_TRUE(e->gameObject()->isDestroying());
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(a.waves->enemies_alive, 2);
  EXPECT_EQ(Copies("SoulOrb"), 1);
  EXPECT_EQ(Copies("HealingOrb"), 1);
  EXPECT_EQ(Copies("Blood"), 1);
  ASSERT_EQ(Copies("Fragmenter"), 1);
  for (auto& o : a.scene->objects()) {
    if (o->name == "Fragmenter") {
      EXPECT_EQ(o->GetComponent<FragmenterScript>()->projectile_generation, 3);
    }
  }

  // No frame has run since the death, so e can still be used. The late hit lowers hp and adds a
  // number but must not repeat the drops, the event or the count.
  const size_t numbers = Numbers().size();
  e->RemoveHP(1);  // a late hit in the same frame
  EXPECT_FLOAT_EQ(e->hp, -1);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(a.waves->enemies_alive, 2);
  EXPECT_EQ(Copies("SoulOrb"), 1);
  EXPECT_EQ(Numbers().size(), numbers + 1);
}

TEST_F(EnemyTest, WithoutLevelsOnlyTheOnePercentSoulOrbCanDrop) {
  Build();
  int orbs = 0;
  for (int i = 0; i < 400; ++i) {
    EnemyStats* e = Enemy(1);
    e->RemoveHP(5);
  }
  // The orb template has no script, so dropped copies stay and can be counted at the end. One
  // percent of 400 is 4, and the bounds accept 1 to 14.
  orbs = Copies("SoulOrb");
  EXPECT_EQ(Copies("HealingOrb"), 0);
  EXPECT_EQ(Copies("Fragmenter"), 0);
  EXPECT_GT(orbs, 0);
  EXPECT_LT(orbs, 15);
}

struct TickCase {
  float bleed;
  bool bloody_mage;
  bool plague;
  float hp_lost_in_3s;
};

class DamageOverTime : public EnemyTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(DamageOverTime, BleedingAndPlagueTickOnTheirOwnClocks) {
  const TickCase& c = GetParam();
  Build();
  a.stats->bloody_mage = c.bloody_mage;
  a.stats->plague_spreader = c.plague;
  EnemyStats* e = Enemy(100, {0, 0});
  e->bleed_amount = c.bleed;
  Run();
  // 150 steps of 0.02 s are 3 s of play.
  Steps(150);
  EXPECT_NEAR(100 - e->hp, c.hp_lost_in_3s, 1e-4f);
}

// bloody_mage doubles the bleeding loss from 4 to 8 but does nothing without bleeding, as the last
// case shows; the plague needs no bleeding.
INSTANTIATE_TEST_SUITE_P(Enemies, DamageOverTime,
                         ::testing::Values(TickCase{2, false, false, 4},
                                           TickCase{2, true, false, 8}, TickCase{0, false, true, 2},
                                           TickCase{0, true, false, 0}));

TEST_F(EnemyTest, AHitPunchesTheScaleAndItEasesBack) {
  Build();
  EnemyStats* e = Enemy(100, {0, 0});
  e->RemoveHP(1);
  EXPECT_FLOAT_EQ(e->transform().localScale().x, 1.1f);
  Run();
  Steps(5);
  const float mid = e->transform().localScale().x;
  EXPECT_GT(mid, 1.0f);
  EXPECT_LT(mid, 1.1f);
  Steps(50);
  // The comparison is exact, so the easing has to land on 1 and not just come near it.
  EXPECT_EQ(e->transform().localScale(), (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace sw::test

/*
 * Flies the mage's shots and enemy shots through small scenes and checks what each meeting leaves
 * behind: health, bleeding, tint, remaining hits, black holes and which objects are gone. Build
 * makes the templates; Dummy, Fire and EnemyShot copy them into the scene, and fields set right
 * after the copy count from the next step. Steps then lets everything fly and meet. An object that
 * may be destroyed is watched through a Ref, which turns false, because a raw pointer to it cannot
 * be used after that.
 */
#include <cmath>

#include "gameplay_fixture.h"

namespace sw::test {
namespace {

class ShotTest : public GameplayTest {
 protected:
  /// A mage out of the way, a shot template and still enemies (their behaviour switched off).
  void Build(const std::function<void(Scene&)>& extra = nullptr) {
    Load([&](Scene& s) {
      a.scene = &s;
      a.sfx = Sfx(s);
      Mage(s, a, false);
      a.player->transform().SetPosition(Vec2{-7, -3.5f});
      a.stats->i_window = 1e9f;
      a.stats->atk_damage = 10;
      a.shot = ShotTemplate(s);
      a.enemy_shot = EnemyShotTemplate(s);
      a.damage_text = DamageTextTemplate(s);
      EnemySpec spec;
      spec.max_hp = 1000;
      a.enemy = EnemyTemplate(s, "Dummy", spec, a.enemy_shot, a.damage_text);
      black_hole = s.CreateTemplate("BlackHole");
      a.shot->GetComponent<Projectile>()->black_hole = black_hole;
      if (extra) extra(s);
    });
    Steps(1);
  }
  // Returned before its first step, so a test can still change stats that the enemy reads when it
  // starts, as SameStepHits does with max_hp.
  EnemyStats* Dummy(Vec2 at) {
    GameObject* g = a.scene->Instantiate(a.enemy, Vec3{at.x, at.y, 0}, 0);
    g->GetComponent<RangedBehavior>()->SetEnabled(false);
    return g->GetComponent<EnemyStats>();
  }
  // The callback works on the fresh copy before the next step, so the shot makes its first move
  // with these fields set, and the shared template stays as it was.
  Projectile* Fire(Vec2 at, float rotation = 0, const std::function<void(Projectile&)>& set = {}) {
    GameObject* g = a.scene->Instantiate(a.shot, Vec3{at.x, at.y, 0}, rotation);
    auto* p = g->GetComponent<Projectile>();
    if (set) set(*p);
    return p;
  }
  ProjectileEnemy* EnemyShot(Vec2 at, float rotation, int resistance) {
    GameObject* g = a.scene->Instantiate(a.enemy_shot, Vec3{at.x, at.y, 0}, rotation);
    auto* p = g->GetComponent<ProjectileEnemy>();
    p->proj_resistance = resistance;
    return p;
  }
  int Copies(const std::string& name) const {
    int n = 0;
    for (auto& o : a.scene->objects()) n += o->name == name && !o->isDestroying();
    return n;
  }

  Arena a;
  GameObject* black_hole = nullptr;
};

struct TieCase {
  bool first_on_the_left;
};

class Homing : public ShotTest, public ::testing::WithParamInterface<TieCase> {};

// The enemies stand 3 units to either side, and the cases swap which side is created first. The
// shot is turned upward, so an unchanged y of 2 shows that the target, not the rotation, sets its
// course. Coming within 2 of the target means it has covered more than 1 unit.
TEST_P(Homing, OfTwoEnemiesAtTheSameDistanceTheFirstFoundIsTheTarget) {
  Build();
  const float side = GetParam().first_on_the_left ? -3.0f : 3.0f;
  EnemyStats* first = Dummy({side, 2});
  Dummy({-side, 2});
  Projectile* shot = Fire({0, 2}, 90, [](Projectile& p) { p.is_homing = true; });
  Steps(1);
  EXPECT_EQ(shot->target_enemy.get(), first->gameObject());
  Steps(10);
  EXPECT_LT(std::fabs(shot->transform().position().x - side), 2.0f);
  EXPECT_NEAR(shot->transform().position().y, 2, 1e-4f)
      << "it moves toward the target, it does not turn";
}

INSTANTIATE_TEST_SUITE_P(Shots, Homing, ::testing::Values(TieCase{true}, TieCase{false}));

TEST_F(ShotTest, AHomingShotWithNoEnemyFliesStraightAndOneThatLosesItsTargetTakesTheNext) {
  Build();
  Projectile* lonely = Fire({0, 2}, 90, [](Projectile& p) { p.is_homing = true; });
  Steps(3);
  // With nobody to follow, the shot drops its homing flag and goes where it points, here up.
  EXPECT_FALSE(lonely->is_homing);
  EXPECT_GT(lonely->transform().position().y, 2.2f);

  EnemyStats* near = Dummy({-2, -1});
  EnemyStats* far = Dummy({4, -1});
  Projectile* shot = Fire({0, -1}, 0, [](Projectile& p) { p.is_homing = true; });
  Steps(1);
  ASSERT_EQ(shot->target_enemy.get(), near->gameObject());
  near->RemoveHP(near->hp + 1);
  Steps(2);
  EXPECT_EQ(shot->target_enemy.get(), far->gameObject());
}

struct HitCase {
  bool friction;
  float multiplier;
  int friction_lvl;
  int rage_lvl;  // at a quarter health
  float dealt;
};

class DirectHit : public ShotTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(DirectHit, DealsTheMagesDamageTimesTheMultiplierOrTheFrictionLevel) {
  const HitCase& c = GetParam();
  Build();
  a.stats->friction_lvl = c.friction_lvl;
  a.stats->rage_lvl = c.rage_lvl;
  a.stats->hp = a.stats->max_hp / 4;
  EnemyStats* e = Dummy({2, 0});
  Fire({0, 0}, 0, [&](Projectile& p) {
    p.is_friction = c.friction;
    p.atk_multiplier = c.multiplier;
  });
  Steps(30);
  EXPECT_FLOAT_EQ(1000 - e->hp, c.dealt);
}

INSTANTIATE_TEST_SUITE_P(Shots, DirectHit,
                         ::testing::Values(HitCase{false, 1, 0, 0, 10}, HitCase{false, 2, 0, 2, 30},
                                           HitCase{true, 5, 3, 0, 3}));

TEST_F(ShotTest, AShotEndsAtItsFirstEnemyAndAPiercingOneGoesThroughAll) {
  Build();
  EnemyStats* first = Dummy({2, 0});
  EnemyStats* second = Dummy({4, 0});
  Ref<GameObject> shot_object =
      Fire({0, 0}, 0, [](Projectile& p) { p.projectile_generation = 2; })->gameObject();
  Steps(30);
  EXPECT_FLOAT_EQ(first->hp, 990);
  EXPECT_FLOAT_EQ(second->hp, 1000);
  // The enemy takes on the generation number of the shot that hit it.
  EXPECT_EQ(first->projectile_generation, 2);
  EXPECT_FALSE(shot_object);

  Fire({0, 1.5f}, 0, [](Projectile& p) { p.is_piercing = true; });
  EnemyStats* third = Dummy({2, 1.5f});
  EnemyStats* fourth = Dummy({4, 1.5f});
  Steps(60);
  EXPECT_LT(third->hp, 1000);
  EXPECT_LT(fourth->hp, 1000);
}

TEST_F(ShotTest, AHitBlinksTheEnemyRedThenBackToItsHealthTint) {
  Build();
  EnemyStats* e = Dummy({1, 0});
  auto* sprite = e->gameObject()->GetComponent<SpriteRenderer>();
  Fire({0, 0});
  StepsUntil([&] { return e->hp < 1000; }, 20);
  EXPECT_EQ(sprite->color, (Color{1, 0, 0, 1}));
  Steps(4);
  EXPECT_EQ(sprite->color, e->now_color);
  // The tint's alpha is the share of health left plus 0.5, here 0.99 + 0.5 = 1.49, and it is not
  // clamped to 1.
  EXPECT_FLOAT_EQ(e->now_color.a, 990.0f / 1000 + 0.5f);
}

struct ExplosionCase {
  bool anti_air;
  int staff;
  bool reaches;  // the enemy 1.5 away from the blast
};

class Explosion : public ShotTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(Explosion, AntiAirWidensTheBlastUnlessTheStaffHasItsOwnReach) {
  const ExplosionCase& c = GetParam();
  Build();
  a.stats->anti_air = c.anti_air;
  a.stats->staff = c.staff;
  // At this level each hit adds 1 to bleed_amount, so the enemy struck directly and by the blast
  // ends at 2, and one reached by the blast alone at 1.
  a.stats->wound_lvl = 2;
  EnemyStats* hit = Dummy({3, 0});
  // Its box's nearest edge is 1.5 from the blast, its centre 1.9.
  EnemyStats* near = Dummy({2.45f, 1.9f});
  Fire({0, 0}, 0, [](Projectile& p) { p.is_explosive = true; });
  Steps(40);
  EXPECT_GT(1000 - hit->hp, 10) << "hurt by the hit and by the blast";
  EXPECT_FLOAT_EQ(hit->bleed_amount, 2) << "wounded by both";
  if (c.reaches) {
    // The blast deals half the damage divided by the distance: 10 x 0.5 / 1.9, about 2.63. The
    // tolerance leaves room for the exact spot where the shot bursts.
    EXPECT_NEAR(1000 - near->hp, 10 * 0.5f / 1.9f, 0.1f);
    EXPECT_FLOAT_EQ(near->bleed_amount, 1);
  } else {
    EXPECT_FLOAT_EQ(near->hp, 1000);
    EXPECT_FLOAT_EQ(near->bleed_amount, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Shots, Explosion,
                         ::testing::Values(ExplosionCase{false, 0, false},
                                           ExplosionCase{true, 3, false},
                                           ExplosionCase{true, 0, true}));

// A cancelling shot pays one of its proj_hits per enemy shot: 1 - 1 ends it, 3 - 2 leaves it
// flying. With pacman each one also multiplies atk_multiplier by 1.25, so two give 1.5625. A shot
// that cannot cancel pays nothing, yet the enemy shot still ends.
struct CancelCase {
  bool can_cancel;
  bool pacman;
  int proj_hits;
  int enemy_shots;
  bool shot_survives;
  float multiplier;
};

class Cancel : public ShotTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(Cancel, EnemyShotsCostAHitOnlyOfShotsThatCancel) {
  const CancelCase& c = GetParam();
  Build();
  a.stats->pacman = c.pacman;
  a.stats->proj_hits = c.proj_hits;
  Projectile* shot = Fire({-4, 0}, 0, [&](Projectile& p) { p.can_cancel = c.can_cancel; });
  Ref<GameObject> shot_object = shot->gameObject();
  std::vector<ProjectileEnemy*> enemy_shots;
  for (int i = 0; i < c.enemy_shots; ++i)
    enemy_shots.push_back(EnemyShot({-2.0f + 1.5f * static_cast<float>(i), 0}, 180, 1));
  Steps(40);
  EXPECT_EQ(static_cast<bool>(shot_object), c.shot_survives);
  // The component goes with its object, so it is read only while the Ref still holds.
  if (shot_object) {
    EXPECT_FLOAT_EQ(shot->atk_multiplier, c.multiplier);
  }
  EXPECT_EQ(a.scene->FindGameObjectsWithTag("ProjectileEnemy").size(), 0u)
      << "an enemy shot of resistance 1 ends at the first shot";
}

INSTANTIATE_TEST_SUITE_P(Shots, Cancel,
                         ::testing::Values(CancelCase{true, false, 1, 1, false, 1},
                                           CancelCase{false, false, 1, 1, true, 1},
                                           CancelCase{true, true, 3, 2, true, 1.5625f}));

TEST_F(ShotTest, AnEnemyShotOutlastsAsManyShotsAsItsResistance) {
  Build();
  ProjectileEnemy* tough = EnemyShot({0, 0}, 0, 3);
  Ref<GameObject> tough_object = tough->gameObject();
  tough->projectile_duration = 100;
  for (int i = 0; i < 2; ++i) {
    // Each shot starts on the enemy shot's present position, since that one keeps moving. Its
    // resistance goes 3, 2, 1, and the third hit ends it.
    Fire(tough->transform().position().xy(), 180);
    Steps(2);
  }
  EXPECT_TRUE(tough_object);
  EXPECT_EQ(tough->proj_resistance, 1);
  Fire(tough->transform().position().xy(), 180);
  Steps(2);
  EXPECT_FALSE(tough_object);
}

TEST_F(ShotTest, AOneHitShotThatCancelsAnOlderEnemyShotSpendsItsHit) {
  Build();
  a.stats->proj_hits = 1;
  ProjectileEnemy* older = EnemyShot({2, 0}, 180, 1);
  older->projectile_duration = 100;
  Ref<GameObject> enemy_shot = older->gameObject();
  Projectile* shot = Fire({0, 0});
  Ref<GameObject> shot_object = shot->gameObject();
  // Stops at the very step in which the enemy shot goes. The mage's shot outlasts it by one step,
  // so hit_count can still be read in between and is already 0.
  for (int i = 0; i < 30 && enemy_shot; ++i) Steps(1);
  ASSERT_FALSE(enemy_shot);
  EXPECT_EQ(shot->hit_count, 0);
  Steps(1);
  EXPECT_FALSE(shot_object) << "gone at the next step";
}

// An enemy that the first of two shots kills in a step is still met by the second, and by the
// first one's blast.
struct SameStepCase {
  const char* name;
  bool explosive;
  int shots;
};

class SameStepHits : public ShotTest, public ::testing::WithParamInterface<SameStepCase> {};

TEST_P(SameStepHits, AnEnemyKilledInAStepStillTakesThatStepsOtherHits) {
  const SameStepCase c = GetParam();
  Build();
  EnemyStats* enemy = Dummy({2, 0});
  // A single hit of 10 is more than this, so whatever lands after the first hit meets an enemy
  // that is already dead.
  enemy->max_hp = 5;  // its health when it starts
  std::vector<Ref<GameObject>> shots;
  // The shots start level in x and only 0.05 apart in height, so they reach the enemy in the same
  // step.
  for (int i = 0; i < c.shots; ++i)
    shots.emplace_back(
        Fire({0, 0.05f * static_cast<float>(i)}, 0,
             [&](Projectile& p) { p.is_explosive = c.explosive; })->gameObject());
  int hits = 0;
  float dealt = 0;  // the enemy is freed once dead: its hits are counted as they come
  RunEvents::EnemyDamaged.AddCallback([&](GameObject*, float amount, float) {
    ++hits;
    dealt += amount;
  });
  Steps(30);
  for (const Ref<GameObject>& shot : shots) EXPECT_FALSE(shot) << c.name << ": no shot flies on";
  // 10 from each direct hit, and each blast's share at the distance of the hit.
  EXPECT_EQ(hits, c.shots * (c.explosive ? 2 : 1)) << c.name;
  // Two plain shots make 2 hits and 20 damage. One explosive shot also makes 2 hits, its direct 10
  // and its blast, and the total must pass 11.
  if (c.explosive)
    EXPECT_GT(dealt, 10.0f * static_cast<float>(c.shots) + 1) << c.name;
  else
    EXPECT_FLOAT_EQ(dealt, 10.0f * static_cast<float>(c.shots)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Shots, SameStepHits,
                         ::testing::Values(SameStepCase{"two_shots", false, 2},
                                           SameStepCase{"explosive", true, 1}),
                         [](const ::testing::TestParamInfo<SameStepCase>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(ShotTest, TheGroundStopsShotsAndAWhiteDwarfsShotOpensOneBlackHoleASecond) {
  Build();
  a.stats->white_dwarf = true;
  // Zero lets the first shot open a hole at once. That starts the cooldown in the shared stats,
  // which holds back the second shot. The 20 steps take 0.4 seconds, so more than half of the
  // one-second cooldown is left.
  a.stats->black_hole_cooldown = 0;
  for (int i = 0; i < 2; ++i)
    Fire({static_cast<float>(i), -3.0f}, -90, [](Projectile& p) { p.can_pull = true; });
  Steps(20);
  EXPECT_EQ(a.scene->FindGameObjectsWithTag("Projectile").size(), 0u);
  EXPECT_EQ(Copies("BlackHole"), 1);
  EXPECT_GT(a.stats->black_hole_cooldown, 0.5f);
}

TEST_F(ShotTest, AShotLivesFiveSeconds) {
  Build();
  Ref<GameObject> shot = Fire({0, 4}, 90)->gameObject();
  // At 0.02 seconds a step, five seconds are 250 steps: the shot is still there after 249 and gone
  // after 251.
  Steps(249);
  EXPECT_TRUE(shot);
  Steps(2);
  EXPECT_FALSE(shot);
}

}  // namespace
}  // namespace sw::test

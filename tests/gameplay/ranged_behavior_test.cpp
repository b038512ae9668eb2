#include <cmath>

#include "gameplay_fixture.h"

namespace sw::test {
namespace {

class BehaviorTest : public GameplayTest {
 protected:
  void Build() {
    Load([&](Scene& s) {
      a.scene = &s;
      a.sfx = Sfx(s);
      Mage(s, a, false);
      // Keeps the mage invulnerable through enemy fire; the one test that needs a hit sets the
      // window back.
      a.stats->i_window = 1e9f;
      a.enemy_shot = EnemyShotTemplate(s);
      a.damage_text = DamageTextTemplate(s);
    });
    Steps(1);
  }
  /// An enemy of `spec` at `at`, hovering at `height`, started.
  RangedBehavior* Enemy(const EnemySpec& spec, Vec2 at, float height) {
    EnemySpec s = spec;
    // Equal limits leave a single possible height, so the expected positions are exact.
    s.height_min = s.height_max = height;
    GameObject* t = EnemyTemplate(*a.scene, "Enemy", s, a.enemy_shot, a.damage_text);
    GameObject* g = a.scene->Instantiate(t, Vec3{at.x, at.y, 0}, 0);
    return g->GetComponent<RangedBehavior>();
  }
  size_t EnemyShots() const { return a.scene->FindGameObjectsWithTag("ProjectileEnemy").size(); }

  Arena a;
};

TEST_F(BehaviorTest, AnEnemyFiresOnlyOnceItIsWithinOneAndAHalfOfItsHoverHeight) {
  Build();
  RangedBehavior* e = Enemy({}, {0, 6}, 2);
  float y_before = 0;
  // The condition notes the height on each check without a shot, so y_before ends as the last
  // height before firing. Firing is allowed below 2 + 1.5 = 3.5, and y_before must not lie far
  // under that, or the enemy waited too long.
  const int steps = StepsUntil(
      [&] {
        if (EnemyShots() > 0) return true;
        y_before = e->transform().position().y;
        return false;
      },
      500);
  ASSERT_NE(steps, -1);
  EXPECT_GE(y_before, 3.5f - 0.05f);
  EXPECT_LT(e->transform().position().y, 3.5f);
  // The shot's forward axis points where the enemy's up does: at the mage.
  GameObject* shot = a.scene->FindWithTag("ProjectileEnemy");
  const Vec2 to_mage =
      (a.player->transform().position() - e->transform().position()).xy().Normalized();
  // For unit vectors a dot product above 0.99 means less than about 8 degrees apart.
  EXPECT_GT(Vec2::Dot(shot->transform().right(), to_mage), 0.99f);
  EXPECT_GT(Vec2::Dot(e->transform().up(), to_mage), 0.99f);
  EXPECT_EQ(shot->GetComponent<ProjectileEnemy>()->proj_resistance, 1);
}

// An ordinary enemy ends above the mage's x, a cannon at its negative: a mage at 3 draws the
// cannon to -3.
struct ApproachCase {
  bool cannon;
  float mage_x;
  float target_x;
};

class Approach : public BehaviorTest, public ::testing::WithParamInterface<ApproachCase> {};

TEST_P(Approach, AnEnemyHeadsForTheMageAndACannonForItsMirror) {
  const ApproachCase& c = GetParam();
  Build();
  a.player->transform().SetPosition(Vec2{c.mage_x, -3.5f});
  EnemySpec spec;
  spec.is_cannon = c.cannon;
  spec.follow_distance = 1;  // always farther than that from a mage on the floor
  spec.move_speed = 2;
  RangedBehavior* e = Enemy(spec, {0, 2}, 2);
  Steps(400);
  EXPECT_NEAR(e->transform().position().x, c.target_x, 0.05f);
  EXPECT_NEAR(e->transform().position().y, 2, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Behavior, Approach,
                         ::testing::Values(ApproachCase{true, 3, -3}, ApproachCase{false, 3, 3},
                                           ApproachCase{true, -5, 5}));

// At 20 the mage is already in reach, so the enemy stays at height 0 although its hover height is
// 3.
TEST_F(BehaviorTest, AnEnemyWithinFollowDistanceNeitherMovesNorClimbs) {
  Build();
  EnemySpec spec;
  spec.follow_distance = 20;
  RangedBehavior* e = Enemy(spec, {2, 0}, 3);
  Steps(100);
  EXPECT_NEAR(e->transform().position().x, 2, 1e-4f);
  EXPECT_NEAR(e->transform().position().y, 0, 1e-4f);
}

// Both cases stop advancing, and the collider tells why: a hover height of -1.5 brings the enemy
// low enough to get it back, while at 2 the time runs out with it still off.
struct MeleeCase {
  float hover;
  bool collider_at_end;
};

class Melee : public BehaviorTest, public ::testing::WithParamInterface<MeleeCase> {};

// Held up above the floor past its five seconds, a melee enemy gets its collider back all the
// same: without it no shot could reach it and its wave would never end.
TEST_P(Melee, AMeleeEnemyFallsThroughUntilItIsLowOrItsFiveSecondsRunOut) {
  const MeleeCase& c = GetParam();
  Build();
  EnemySpec spec;
  spec.is_melee = true;
  spec.follow_distance = 0;
  RangedBehavior* e = Enemy(spec, {0, 1}, c.hover);
  auto* box = e->gameObject()->GetComponent<BoxCollider2D>();
  Steps(1);
  EXPECT_TRUE(e->advancing);
  EXPECT_FALSE(box->enabled());
  // 300 steps are 6 seconds, past the five-second limit.
  Steps(300);
  EXPECT_FALSE(e->advancing);
  EXPECT_EQ(box->enabled(), c.collider_at_end);
}

INSTANTIATE_TEST_SUITE_P(Behavior, Melee,
                         ::testing::Values(MeleeCase{-1.5f, true}, MeleeCase{2, true}));

// Once down from its spawn, an enemy is never pushed up into the HUD's top band (a crowd of
// them leans on each other); one still coming down from above is left to come down, for the
// time a descent takes.
TEST_F(BehaviorTest, AnEnemyThatCameDownStaysUnderTheHudBand) {
  Build();
  EnemySpec spec;
  spec.follow_distance = 20;  // it holds still on its own
  RangedBehavior* low = Enemy(spec, {0, 1}, 1);
  RangedBehavior* high = Enemy(spec, {3, 6}, 6);
  Steps(2);
  low->gameObject()->GetComponent<Rigidbody2D>()->SetPosition({0, 4.6f});
  Steps(1);
  const float ceiling = RangedBehavior::kHudBandBottom - 0.5f;  // half the picture's height
  EXPECT_NEAR(low->transform().position().y, ceiling, 1e-3f);
  EXPECT_NEAR(high->transform().position().y, 6, 1e-3f);
  Steps(static_cast<int>(RangedBehavior::kComeDownTime / Time::kFixedDeltaTime) + 2);
  EXPECT_NEAR(high->transform().position().y, ceiling, 1e-3f) << "held up too long";
}

TEST_F(BehaviorTest, AnEnemyTooLongOutsideTheArenaDiesAtItsNextHit) {
  Build();
  // Beyond the arena's right side, held there (the mage is within its follow distance).
  EnemySpec spec;
  spec.follow_distance = 30;
  RangedBehavior* e = Enemy(spec, {9, 1}, 1);
  EnemyStats* stats = e->gameObject()->GetComponent<EnemyStats>();
  Steps(340);
  EXPECT_GT(stats->hp, 0);
  Steps(20);
  EXPECT_FLOAT_EQ(stats->hp, 0);
  EXPECT_FALSE(e->gameObject()->isDestroying());
  stats->RemoveHP(0);
  EXPECT_TRUE(e->gameObject()->isDestroying());
}

TEST_F(BehaviorTest, ABulldozersEnemiesWeighATenth) {
  Build();
  // Set before the enemy exists, so it is in force when the enemy starts.
  a.stats->bulldozer = true;
  RangedBehavior* e = Enemy({}, {0, 3}, 3);
  Steps(1);
  EXPECT_FLOAT_EQ(e->gameObject()->GetComponent<Rigidbody2D>()->mass(), 0.1f);
}

TEST_F(BehaviorTest, ColdSlowsTheApproach) {
  Build();
  EnemySpec spec;
  spec.follow_distance = 1;
  RangedBehavior* e = Enemy(spec, {0, 2}, 2);
  Steps(1);
  e->gameObject()->GetComponent<EnemyStats>()->set_cold_multiplier(0.5f);
  Steps(1);
  // The slowed speed is worked out from the initial speed, which itself stays unchanged.
  EXPECT_FLOAT_EQ(e->move_speed, 0.5f * e->initial_move_speed);
}

TEST_F(BehaviorTest, AnEnemyShotKeepsItsShootersDamageAfterTheShooterDies) {
  Build();
  // Undoes the invulnerability from Build: a short window, with the timer already past it.
  a.stats->i_window = 0.5f;
  a.stats->i_window_timer = 1;
  GameObject* shooter = a.scene->CreateObject("Shooter");
  auto* stats = shooter->AddComponent<EnemyStats>();
  stats->atk_damage = 7;
  stats->projectile_speed = 2;
  Steps(1);
  GameObject* shot = a.scene->Instantiate(a.enemy_shot, Vec3{0, 0, 0}, -90);
  shot->GetComponent<ProjectileEnemy>()->enemy_stats = stats;
  // The shot needs this step with its shooter alive to take over the damage and speed.
  Steps(1);
  a.scene->Destroy(shooter);
  const float y0 = shot->transform().position().y;
  Steps(1);
  // 5 * 2 = 10 units a second, which is 0.2 in one step of 0.02 seconds.
  EXPECT_NEAR(y0 - shot->transform().position().y, 0.2f, 1e-4f) << "5 x its shooter's speed";
  Steps(30);
  EXPECT_FLOAT_EQ(a.stats->hp, a.stats->max_hp - 7);
}

TEST_F(BehaviorTest, AnEnemyShotEndsOnTheGroundOrAfterItsLifetime) {
  Build();
  Ref<GameObject> down = a.scene->Instantiate(a.enemy_shot, Vec3{5, -3, 0}, -90);
  Ref<GameObject> up = a.scene->Instantiate(a.enemy_shot, Vec3{5, 0, 0}, 90);
  // Two seconds are 100 steps: the upward shot is still there after 20 and gone after 110.
  up->GetComponent<ProjectileEnemy>()->projectile_duration = 2;
  Steps(20);
  EXPECT_FALSE(down);
  EXPECT_TRUE(up);
  Steps(90);
  EXPECT_FALSE(up);
}

}  // namespace
}  // namespace sw::test

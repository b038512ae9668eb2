// Thunder bolts, black holes, comet blasts, soul rays, the beam, fragments and will-o'-wisps.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/black_hole.h"
#include "effects/comet_explosion.h"
#include "effects/fragmenter_script.h"
#include "effects/soul_ray.h"
#include "effects/stream_beam.h"
#include "effects/thunder_bolt.h"
#include "effects/willo_wsip.h"
#include "effects_fixture.h"
#include "gameplay/projectile.h"

namespace sw::test {
namespace {

// Physics runs at 0.02 s a step, so lifetimes are checked as step counts: half a second is 25
// steps. Load already runs one of them, so whatever the build callback makes live has started
// before the test's next line. Stats set on the mage after Load reach only what starts later or
// reads them when it acts.
class SummonsTest : public EffectsTest {
 protected:
  /// A trigger area of `T` with a box, made live at `at`.
  template <class T>
  T* Area(Scene& s, const std::string& name, Vec2 at) {
    GameObject* g = s.CreateObject(name);
    g->transform().SetPosition(at);
    g->AddComponent<SpriteRenderer>();
    // A trigger reports overlaps through OnTriggerEnter2D without pushing the enemy bodies aside.
    g->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    return g->AddComponent<T>();
  }
  // Looks the collider up by its base class, so any shape will do. The tests pass it straight to
  // the trigger callbacks, which makes a touch happen without the two objects overlapping.
  static Collider2D* ColliderOf(Component* c) { return c->GetComponent<Collider2D>(); }
};

// The enemies' boxes overlap, so the falling bolt can meet both in one step. The test does not
// depend on which one physics reports first: it sums the losses of both, and a second hit would
// make the sum 12 instead of 6.
TEST_F(SummonsTest, ABoltFallingOnTwoEnemiesHurtsOnlyTheFirstItTouches) {
  EnemyStats *first = nullptr, *second = nullptr;
  ThunderBolt* bolt = nullptr;
  Load([&](Scene& s) {
    first = Enemy(s, {2, 0});
    second = Enemy(s, {2, 0.2f});
    bolt = Area<ThunderBolt>(s, "Bolt", {2, 4});
    bolt->thunder_damage = 6;
  });
  player->thunder_projs = 2;  // read when the bolt starts: here, already started
  player->wound_lvl = 2;
  ASSERT_TRUE(StepUntil([&] { return !bolt->can_damage; }, 50));
  Steps(2);
  const float lost = (100 - first->hp) + (100 - second->hp);
  EXPECT_FLOAT_EQ(lost, 6);
  EXPECT_FLOAT_EQ(first->bleed_amount + second->bleed_amount, 1);  // wound_lvl 2 x 0.5
  // The hit switches off the collider and the sprite at once, while the object itself stays until
  // its delayed removal.
  EXPECT_FALSE(bolt->GetComponent<BoxCollider2D>()->enabled());
  EXPECT_FALSE(bolt->GetComponent<SpriteRenderer>()->enabled());
  Steps(25);  // gone half a second after the hit
  EXPECT_EQ(Count("Bolt"), 0);
}

// Three thunder cards raise the template's damage from 2 to 5 when the bolt starts. The thunder
// god's factor is not part of thunder_damage, which still reads 5, but shows in the hit: 5 x 3 =
// 15, leaving the enemy 85 of its 100. The enemy stands far from the falling bolts, so the direct
// call is its only hit.
TEST_F(SummonsTest, ABoltStartsWithTheThunderCardsAndTheThunderGodTriplesIt) {
  ThunderBolt* bolt = nullptr;
  EnemyStats* enemy = nullptr;
  Load([&](Scene& s) {
    enemy = Enemy(s, {-5, -3});
    GameObject* t = s.CreateTemplate("Bolt");
    t->AddComponent<SpriteRenderer>();
    t->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    t->AddComponent<ThunderBolt>()->thunder_damage = 2;
    s.Instantiate(t, Vec3{5, 4, 0}, 0);
  });
  bolt = Find("Bolt")->GetComponent<ThunderBolt>();
  EXPECT_FLOAT_EQ(bolt->thunder_damage, 2);  // no thunder cards yet
  player->thunder_projs = 3;
  player->thundergod = true;
  GameObject* t = scene().FindTemplate("Bolt");
  bolt = scene().Instantiate(t, Vec3{5, 4, 0}, 0)->GetComponent<ThunderBolt>();
  // The new bolt takes up the mage's cards on its first frame, so thunder_damage can be checked
  // only after this. The same frame moves it one step down.
  Frame();
  EXPECT_FLOAT_EQ(bolt->thunder_damage, 5);
  EXPECT_EQ(bolt->GetComponent<SpriteRenderer>()->color, (Color{1, 0, 0, 1}));
  // It falls at 20 units a second.
  EXPECT_NEAR(bolt->transform().position().y, 4 - 0.4f, 1e-4f);
  bolt->OnTriggerEnter2D(ColliderOf(enemy));
  EXPECT_FLOAT_EQ(enemy->hp, 85);
}

TEST_F(SummonsTest, ABoltFallsToTheFloorAndOpensItsBlackHoleThere) {
  ThunderBolt* bolt = nullptr;
  Load([&](Scene& s) {
    GameObject* hole = s.CreateTemplate("Black hole");
    hole->AddComponent<BlackHole>();
    // The arena's floor: its top at y = -4, far below where bolts used to stop.
    GameObject* floor = s.CreateObject("Floor");
    floor->SetTag("Ground");
    // The box is 1 high and centred on -4.5, which puts its top at -4.
    floor->transform().SetPosition(Vec2{0, -4.5f});
    floor->AddComponent<BoxCollider2D>()->SetSize({18.6f, 1});
    bolt = Area<ThunderBolt>(s, "Bolt", {5, 9.75f});
    bolt->black_hole = hole;
    bolt->can_pull = true;
  });
  ASSERT_TRUE(StepUntil([&] { return !bolt->can_damage; }, 100));
  EXPECT_LT(bolt->transform().position().y, -3.0f);
  ASSERT_EQ(Count("Black hole"), 1);
  EXPECT_LT(Find("Black hole")->transform().position().y, -3.0f);
  // Ten more steps of falling would carry the bolt another 4 units down, so an unchanged height
  // shows that the strike stopped it.
  const float landed = bolt->transform().position().y;
  Steps(10);
  EXPECT_FLOAT_EQ(bolt->transform().position().y, landed) << "it ends where it struck";
}

// With no floor in the scene nothing stops the fall. After Load's step and 50 more the bolt is at
// 9.75 - 51 x 0.4 = -10.65 and still exists; ten steps later it would be at -14.65, past the limit
// of -12.
TEST_F(SummonsTest, ABoltThatReachesNoGroundGoesOnceBelowTheArena) {
  Load([&](Scene& s) { Area<ThunderBolt>(s, "Bolt", {5, 9.75f}); });
  Steps(50);
  EXPECT_EQ(Count("Bolt"), 1);
  Steps(10);  // 9.75 + 12 units at 0.4 a step
  EXPECT_EQ(Count("Bolt"), 0);
}

TEST_F(SummonsTest, APullingBoltOpensOneBlackHoleHoweverOftenItTouchesTheGround) {
  ThunderBolt* bolt = nullptr;
  Collider2D* ground = nullptr;
  Load([&](Scene& s) {
    GameObject* hole = s.CreateTemplate("Black hole");
    hole->AddComponent<BlackHole>();
    GameObject* g = s.CreateObject("Ground");
    g->SetTag("Ground");
    ground = g->AddComponent<BoxCollider2D>();
    bolt = Area<ThunderBolt>(s, "Bolt", {3, 2});
    bolt->black_hole = hole;
    bolt->can_pull = true;
  });
  bolt->OnTriggerEnter2D(ground);
  // The first touch leaves the collider off. Turning it on again makes the second call a full
  // repeat, so that the cleared can_pull is what has to prevent another hole.
  bolt->GetComponent<BoxCollider2D>()->SetEnabled(true);
  bolt->OnTriggerEnter2D(ground);
  EXPECT_EQ(Count("Black hole"), 1);
  EXPECT_FALSE(bolt->can_pull);
  EXPECT_FALSE(bolt->can_damage);
  // 45 steps are 0.9 s and the next 10 make 1.1 s, either side of the one second the bolt stays
  // after touching the ground. That is longer than the half second after hitting an enemy.
  Steps(45);
  EXPECT_EQ(Count("Bolt"), 1);
  Steps(10);  // a second after touching the ground
  EXPECT_EQ(Count("Bolt"), 0);
}

// The near enemy is 8 units from the hole at the same height, so its pull must be purely sideways.
// The far one is 8 across and 10 down, about 12.8 units away, and must not move. The pull itself
// costs no health.
TEST_F(SummonsTest, ABlackHolePullsEnemiesInReachForThreeSeconds) {
  EnemyStats *near = nullptr, *far = nullptr;
  Load([&](Scene& s) {
    near = Enemy(s, {-4, 3});
    far = Enemy(s, {-4, -7});
    GameObject* hole = s.CreateObject("Black hole");
    hole->transform().SetPosition(Vec2{4, 3});
    hole->AddComponent<BlackHole>();
  });
  Steps(50);
  EXPECT_GT(near->GetComponent<Rigidbody2D>()->velocity().x, 0.5f);
  EXPECT_NEAR(near->GetComponent<Rigidbody2D>()->velocity().y, 0, 1e-4f);
  EXPECT_FLOAT_EQ(far->GetComponent<Rigidbody2D>()->velocity().x, 0);
  EXPECT_FLOAT_EQ(near->hp, 100);
  Steps(110);  // past 3 s
  EXPECT_EQ(Count("Black hole"), 0);
}

// Each pass covers the same 100 physics steps, 2 s, in frames of a different length: at 144 fps
// some frames hold no step, at 10 fps a frame holds five. Equal distances therefore require the
// pull to depend on steps and not on frames. The 0.02 s pass, one step a frame, is the reference.
TEST_F(SummonsTest, ABlackHolePullsAsFarInTwoSecondsAtAnyFrameRate) {
  std::vector<float> pulled;
  for (float dt : {1 / 144.0f, 0.02f, 0.1f}) {
    Time::Reset();
    // Each rate gets a fresh engine and clock. Load then replaces the fixture's pointers, so
    // nothing from the previous pass may be used after this line; only the measured distances are
    // kept.
    engine = std::make_unique<Engine>();
    EnemyStats* enemy = nullptr;
    Load([&](Scene& s) {
      enemy = Enemy(s, {-4, 3});
      GameObject* hole = s.CreateObject("Black hole");
      hole->transform().SetPosition(Vec2{4, 3});
      hole->AddComponent<BlackHole>();
    });
    const float from = enemy->transform().position().x;
    // Read after Load, like the starting position, so the step that Load runs counts in neither.
    const long start = Time::stepCount();
    while (Time::stepCount() < start + 100) engine->Frame(dt);
    pulled.push_back(enemy->transform().position().x - from);
  }
  EXPECT_GT(pulled[1], 1.0f);
  EXPECT_FLOAT_EQ(pulled[0], pulled[1]) << "144 fps";
  EXPECT_FLOAT_EQ(pulled[2], pulled[1]) << "10 fps";
}

// Both enemies stand away from the comet and the ray, so the damage comes only from the direct
// calls. Enemy a takes both, 100 - 48 - 25 = 27, and b takes the ray alone.
TEST_F(SummonsTest, CometAndSoulRayHurtEveryEnemyTheyTouchAndGoSoon) {
  EnemyStats *a = nullptr, *b = nullptr;
  GameObject *comet = nullptr, *ray = nullptr;
  Load([&](Scene& s) {
    a = Enemy(s, {-6, 4});
    b = Enemy(s, {6, 4});
    GameObject* c = s.CreateTemplate("Comet");
    c->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    c->AddComponent<CometExplosion>();
    GameObject* r = s.CreateTemplate("Soul ray");
    r->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    r->AddComponent<SoulRay>();
    comet = s.Instantiate(c, Vec3{0, -3, 0}, 0);
    comet->GetComponent<CometExplosion>()->explosion_damage = 6 * 8;
    comet->GetComponent<CometExplosion>()->explosion_size = 2;
  });
  player->soul_orb_level = 3;
  player->wound_lvl = 1;
  // Created after soul_orb_level is set, because the ray works out its damage of 25 from that
  // level when it starts.
  ray = scene().Instantiate(scene().FindTemplate("Soul ray"), Vec3{0, 0, 0}, 0);
  Frame();
  EXPECT_EQ(comet->transform().localScale(), (Vec3{2, 2, 2}));
  auto* soul = ray->GetComponent<SoulRay>();
  EXPECT_FLOAT_EQ(soul->soul_ray_damage, 25);
  comet->GetComponent<CometExplosion>()->OnTriggerEnter2D(ColliderOf(a));
  soul->OnTriggerEnter2D(ColliderOf(a));
  soul->OnTriggerEnter2D(ColliderOf(b));
  soul->OnTriggerEnter2D(player->GetComponent<Collider2D>());  // the mage is not hurt
  EXPECT_FLOAT_EQ(a->hp, 100 - 48 - 25);
  EXPECT_FLOAT_EQ(b->hp, 75);
  EXPECT_FLOAT_EQ(a->bleed_amount, 1);
  EXPECT_FLOAT_EQ(player->hp, 100);
  // The comet is one step older than the ray, since it was made before Load's frame. By now it has
  // lived 17 steps, 0.34 s, and the ray 16, 0.32 s; twelve more bring the ray to 0.56 s.
  Steps(15);
  EXPECT_EQ(Count("Comet"), 0);  // after 0.3 s
  EXPECT_EQ(Count("Soul ray"), 1);
  Steps(12);
  EXPECT_EQ(Count("Soul ray"), 0);  // after 0.5 s
}

TEST_F(SummonsTest, TheBeamFollowsTheStaffAndBurnsEachEnemyOnceAnAttackInterval) {
  StreamBeam* beam = nullptr;
  EnemyStats* enemy = nullptr;
  Load([&](Scene& s) {
    enemy = Enemy(s, {3, 1});
    beam = Area<StreamBeam>(s, "Beam", {0, 0});
  });
  player->atk_speed = 0.5f;
  controller->staff_point->transform().SetPosition(Vec2{1.5f, 2});
  Frame();
  EXPECT_EQ(beam->transform().position(), (Vec3{1.5f, 2, 0}));
  Collider2D* c = ColliderOf(enemy);
  beam->OnTriggerEnter2D(c);
  // Enter and stay arrive with no time between them, yet only one hit of 3 lands. The wait is kept
  // in the enemy's own beam_cd, set to the mage's atk_speed, so one enemy's wait does not hold
  // back the beam on another.
  beam->OnTriggerStay2D(c);
  EXPECT_FLOAT_EQ(enemy->hp, 97);
  EXPECT_FLOAT_EQ(enemy->beam_cd, 0.5f);
  // Stands in for the interval running out, so the next stay burns again.
  enemy->beam_cd = 0;
  beam->OnTriggerStay2D(c);
  EXPECT_FLOAT_EQ(enemy->hp, 94);
}

struct FragmentCase {
  const char* name;
  float fragments;
  bool ram_destroyer;
  int generation;  // of the fragmenter: the dying enemy's plus one
  int count;
  float multiplier;  // of the template's 2
};

class FragmentTest : public SummonsTest, public ::testing::WithParamInterface<FragmentCase> {};

TEST_P(FragmentTest, ADeadEnemyBurstsIntoWeakerFragments) {
  const FragmentCase& c = GetParam();
  EnemyStats* enemy = nullptr;
  Load([&](Scene& s) {
    GameObject* shot = s.CreateTemplate("Fragment");
    shot->AddComponent<SpriteRenderer>();
    shot->AddComponent<Projectile>()->atk_multiplier = 2;
    // Load sets the controller before it calls the build callback, so it can be used here.
    controller->fragment_projectile = shot;
    GameObject* burst = s.CreateTemplate("Fragmenter");
    burst->AddComponent<FragmenterScript>();
    enemy = Enemy(s, {1, 5});
    enemy->fragmenter = burst;
  });
  player->proj_fragments = c.fragments;
  player->ram_destroyer = c.ram_destroyer;
  // The fragmenter takes the dead enemy's generation plus one and hands that on to its fragments.
  enemy->projectile_generation = c.generation - 1;
  // The death creates the fragmenter at once; it bursts and disappears on the following frame,
  // which is why the two counts around Frame differ.
  enemy->RemoveHP(1000);
  EXPECT_EQ(Count("Fragmenter"), 1);
  Frame();
  EXPECT_EQ(Count("Fragmenter"), 0);
  ASSERT_EQ(Count("Fragment"), c.count);
  for (auto& o : scene().objects()) {
    if (o->name != "Fragment") continue;
    auto* p = o->GetComponent<Projectile>();
    EXPECT_FLOAT_EQ(p->atk_multiplier, c.multiplier);
    EXPECT_EQ(p->projectile_generation, c.generation);
    const float turn = o->transform().rotation();
    // Fragments fly off at random angles in whole degrees, so only the missing fraction can be
    // checked.
    EXPECT_EQ(turn, std::floor(turn));
    EXPECT_EQ(o->GetComponent<SpriteRenderer>()->color == (Color{0, 1, 1, 1}), c.ram_destroyer);
  }
}

// Without the ram destroyer the second generation drops to half, 2 to 1. With it the loss is a
// tenth in the first generation, 1.8, and a fifth in the second, 1.6. A fractional fragment count
// of 2.5 yields three.
const FragmentCase kFragmentCases[] = {
    {"TwoAndAHalfGiveThree", 2.5f, false, 1, 3, 2},
    {"FirstGenerationKeepsTheMultiplier", 1, false, 1, 1, 2},
    {"SecondGenerationHalves", 2, false, 2, 2, 1},
    {"RamDestroyerFirstGeneration", 1, true, 1, 1, 1.8f},
    {"RamDestroyerSecondGeneration", 1, true, 2, 1, 1.6f},
};

// GoogleTest uses this as the test's suffix, so the names in the table must be unique and made of
// letters and digits.
std::string FragmentName(const ::testing::TestParamInfo<FragmentCase>& case_info) {
  return case_info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Fragments, FragmentTest, ::testing::ValuesIn(kFragmentCases),
                         FragmentName);

class WispTest : public SummonsTest {
 protected:
  // The number sets the distance from the mage: wisp n belongs at n x position_ to the side, 0.7
  // for the first and 1.4 for the second, and 0.45 above.
  WilloWsip* Wisp(Scene& s, int number, Vec2 at) {
    GameObject* g = s.CreateObject("Wisp " + std::to_string(number));
    g->transform().SetPosition(at);
    auto* wisp = g->AddComponent<WilloWsip>();
    wisp->willo_number = number;
    return wisp;
  }
  // Call it from the build callback, once the controller exists: the wisps fire whatever
  // controller->projectile holds.
  GameObject* ShotTemplate(Scene& s) {
    GameObject* shot = s.CreateTemplate("Shot");
    shot->AddComponent<Projectile>()->atk_multiplier = 1;
    controller->projectile = shot;
    return shot;
  }
};

TEST_F(WispTest, WispsKeepTheirPlacesBesideTheMageAndSwitchSidesPastTheEdge) {
  WilloWsip *one = nullptr, *two = nullptr;
  Load([&](Scene& s) {
    one = Wisp(s, 1, {0.7f, 0.45f});
    two = Wisp(s, 2, {0, 0.45f});
  });
  // The first step already ran: wisp 1 sits at its place, wisp 2 moved 0.6 % of the way.
  EXPECT_NEAR(one->transform().position().x, 0.7f, 1e-5f);
  EXPECT_NEAR(two->transform().position().x, 1.4f * 0.006f, 1e-5f);
  EXPECT_FLOAT_EQ(two->position_, 0.7f);
  Steps(50);
  EXPECT_NEAR(one->transform().position().x, 0.7f, 1e-5f);
  EXPECT_NEAR(one->transform().position().y, 0.45f, 1e-5f);

  // Past x = 7.3 both go over to the mage's left.
  player->GetComponent<Rigidbody2D>()->SetPosition({7.6f, 0});
  // These are their right-hand places for a mage at 7.6: 7.6 + 0.7 and 7.6 + 1.4. Any movement in
  // the next step thus comes from switching sides.
  one->transform().SetPosition(Vec2{8.3f, 0.45f});
  two->transform().SetPosition(Vec2{9.0f, 0.45f});
  Frame();
  EXPECT_FLOAT_EQ(one->position_, -0.7f);
  EXPECT_FLOAT_EQ(two->position_, -0.7f);
  EXPECT_LT(one->transform().position().x, 8.3f);
  // The second wisp's new place is 7.6 - 1.4 = 6.2, and one step covers 0.6 % of the 2.8 units to
  // it, ending near 8.983.
  EXPECT_NEAR(two->transform().position().x, 9.0f + (7.6f - 1.4f - 9.0f) * 0.006f, 1e-4f);
}

TEST_F(WispTest, AWispShootsTheNearestEnemyAtHalfStrength) {
  WilloWsip* wisp = nullptr;
  EnemyStats* near = nullptr;
  Load([&](Scene& s) {
    ShotTemplate(s);
    Enemy(s, {-6, 3});
    near = Enemy(s, {0.7f, 3.45f});
    wisp = Wisp(s, 1, {0.7f, 0.45f});
  });
  waves->enemies_alive = 2;
  player->proj_size = 1.5f;
  player->atk_speed = 0.4f;
  Frame();
  EXPECT_EQ(wisp->target_enemy.get(), near->gameObject());
  ASSERT_EQ(Count("Shot"), 1);
  GameObject* shot = Find("Shot");
  EXPECT_FLOAT_EQ(shot->GetComponent<Projectile>()->atk_multiplier, 0.5f);
  EXPECT_EQ(shot->transform().localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
  EXPECT_FLOAT_EQ(wisp->attack_cooldown, 0.8f);
  EXPECT_NEAR(wisp->transform().rotation(), 90, 0.1f);  // aimed up at the enemy
  // 39 steps are 0.78 s, just short of the cooldown; three more make 0.84 s.
  Steps(39);                                            // 0.8 s of cooldown
  EXPECT_EQ(Count("Shot"), 1);
  Steps(3);
  EXPECT_EQ(Count("Shot"), 2);
}

TEST_F(WispTest, AWispWithNoEnemyNeitherShootsNorTurnsAndKeepsItsCooldown) {
  WilloWsip* wisp = nullptr;
  Load([&](Scene& s) {
    ShotTemplate(s);
    wisp = Wisp(s, 1, {0.7f, 0.45f});
    wisp->transform().SetRotation(30);
  });
  wisp->attack_cooldown = 0.3f;
  waves->enemies_alive = 3;  // counted but none in the scene
  // 20 steps are 0.4 s, longer than the 0.3 s set above, so an unchanged value shows that the
  // cooldown does not run without a target.
  Steps(20);
  EXPECT_EQ(Count("Shot"), 0);
  EXPECT_FLOAT_EQ(wisp->attack_cooldown, 0.3f);
  EXPECT_FLOAT_EQ(wisp->transform().rotation(), 30);
}

}  // namespace
}  // namespace sw::test

/*
 * Drives the player controller through small scenes, one fixed step at a time, and checks its
 * jumps, shots, thunder and comet strikes, walking, enemy contact and aiming. Build loads the
 * scene, starts play and lets the mage settle with automatic fire off. A test then writes fields
 * of the shared Arena or feeds input, runs Steps and reads the result, so each change has to come
 * before the step that should see it. Special templates are made in the callback handed to Build,
 * while the scene loads. Parameterised suites rerun one body over a table of cases.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/comet_explosion.h"
#include "effects/thunder_bolt.h"
#include "gameplay_fixture.h"
#include "platform/render/camera.h"

namespace sw::test {
namespace {

class ControllerTest : public GameplayTest {
 protected:
  /// The mage with its controller standing on the floor, the wave cycle, a shot template; on a
  /// touch screen, so released sticks read zero. Play runs.
  void Build(const std::function<void(Scene&)>& extra = nullptr) {
    Devices::SetTouchscreen(true);
    Load([&](Scene& s) {
      a.scene = &s;
      a.sfx = Sfx(s);
      Mage(s, a, true);
      Waves(s, a);
      a.shot = ShotTemplate(s);
      a.stats->wave_manager = a.waves;
      a.controller->wave_manager = a.waves;
      // A touch hurts once i_window_timer has passed i_window, as EnemyContact arranges with 1 and
      // 0.5. A window this long keeps contacts from changing the mage's health in the meantime.
      a.stats->i_window = 1e9f;
      if (extra) extra(s);
    });
    Steps(1);
    a.waves->UnpauseGame();
    a.controller->ToggleAutoAttack();  // automatic fire starts on; most tests want it off
    Steps(20);                         // settled on the floor
  }
  /// One frame with the jump key held (pressed) or let go.
  void Jump(bool held) {
    // The key state goes in before the step, so that step reacts to it. A second call with true
    // and no false between them is a held key, not a new press.
    a.controller->EnableJump(held);
    Steps(1);
  }
  float VerticalSpeed() const { return a.player->GetComponent<Rigidbody2D>()->velocity().y; }
  std::vector<GameObject*> Shots() const { return a.scene->FindGameObjectsWithTag("Projectile"); }
  int Copies(const std::string& name) const {
    int n = 0;
    for (auto& o : a.scene->objects()) n += o->name == name && !o->isDestroying();
    return n;
  }
  // A body needs a speed of sqrt(2gh) to rise to height h, and jump_force stands in for the
  // height: a jump_force of 2 gives sqrt(39.24), about 6.26.
  float JumpSpeed() const { return std::sqrt(2 * 9.81f * a.stats->jump_force); }

  Arena a;
};

struct JumpCase {
  int jump_number;
  bool air_jump_lands;  // the second press, in the air
};

class Jumps : public ControllerTest, public ::testing::WithParamInterface<JumpCase> {};

// jumps_made counts down the jumps still left. With jump_number 2 it is 1 after the ground jump, 0
// after the air jump and -1 after the press beyond. With jump_number 1 the air press already takes
// it to -1 and gives no impulse.
TEST_P(Jumps, GroundJumpAddsAnImpulseAndAnAirJumpStartsFromRest) {
  const JumpCase& c = GetParam();
  Build();
  a.stats->jump_number = c.jump_number;
  Steps(1);
  ASSERT_TRUE(a.controller->is_grounded);
  Jump(true);
  EXPECT_NEAR(VerticalSpeed(), JumpSpeed(), 0.25f);
  EXPECT_TRUE(a.controller->is_jumping);
  Jump(false);
  Steps(6);
  ASSERT_FALSE(a.controller->is_grounded);
  const int jumps_left = a.controller->jumps_made;
  EXPECT_EQ(jumps_left, c.jump_number - 1);
  const float falling = VerticalSpeed();
  Jump(true);
  if (c.air_jump_lands)
    EXPECT_NEAR(VerticalSpeed(), JumpSpeed() - 9.81f * Time::fixedDeltaTime(), 1e-3f)
        << "from rest: one impulse, then the step's gravity";
  else
    EXPECT_LT(VerticalSpeed(), falling) << "no impulse";
  EXPECT_EQ(a.controller->jumps_made, jumps_left - 1);

  // Holding the key jumps once; a press with no jumps left only counts down and resets the fall.
  Jump(true);
  EXPECT_EQ(a.controller->jumps_made, jumps_left - 1);
  Jump(false);
  a.controller->time_to_fall = 0.5f;
  Jump(true);
  EXPECT_EQ(a.controller->jumps_made, jumps_left - 2);
  EXPECT_FLOAT_EQ(a.controller->time_to_fall, 0);
}

INSTANTIATE_TEST_SUITE_P(Controller, Jumps,
                         ::testing::Values(JumpCase{1, false}, JumpCase{2, true}));

TEST_F(ControllerTest, NoJumpWhileTimeIsStoppedOrAPanelIsUp) {
  Build();
  Steps(1);
  // The flag is static and has to be put back by hand below; left set, it would also block the
  // jumps in the pause half, which would then prove nothing.
  ShopManager::OnScreen = true;
  Jump(true);
  EXPECT_FALSE(a.controller->is_jumping);
  Jump(false);
  ShopManager::OnScreen = false;
  a.waves->PauseGame();
  Jump(true);
  EXPECT_FALSE(a.controller->is_jumping);
  a.waves->UnpauseGame();
  // The key was still held when the pause ended. It must be let go first, since a held key does
  // not count as a new press.
  Jump(false);
  Jump(true);
  EXPECT_TRUE(a.controller->is_jumping);
}

struct GuardCase {
  Vec2 at;
  bool moved;
};

class PositionGuard : public ControllerTest, public ::testing::WithParamInterface<GuardCase> {};

// One step is enough for the guard to act and too short for gravity to matter: from rest the mage
// falls about 0.004, well inside the tolerance of 0.06.
TEST_P(PositionGuard, AMageOutsideTheArenaComesBackToItsMiddle) {
  const GuardCase& c = GetParam();
  Build();
  a.player->transform().SetPosition(c.at);
  Steps(1);
  const Vec2 p = a.player->transform().position().xy();
  const Vec2 expected = c.moved ? Vec2{0, -3.54f} : c.at;
  // The floor pushes a mage set down at -3.54 up by a few hundredths.
  EXPECT_NEAR(p.x, expected.x, 0.06f);
  EXPECT_NEAR(p.y, expected.y, 0.06f);
}

INSTANTIATE_TEST_SUITE_P(Controller, PositionGuard,
                         ::testing::Values(GuardCase{{0, -4.3f}, true}, GuardCase{{0, 8.1f}, true},
                                           GuardCase{{8.6f, 0}, true}, GuardCase{{-8.6f, 0}, true},
                                           GuardCase{{8.4f, 7.9f}, false},
                                           GuardCase{{-8.4f, 0}, false}));

TEST_F(ControllerTest, AutomaticFireFollowsTheIntervalAndAReleasedAimFiresRight) {
  Build();
  a.controller->projectile = a.shot;
  a.stats->atk_speed = 0.5f;
  a.stats->proj_size = 1.5f;
  a.controller->ToggleAutoAttack();
  EXPECT_TRUE(a.controller->autoattack_icon->activeSelf());
  std::vector<int> fired_at;
  // A new shot is noticed by the count growing. The 130 steps last 2.6 seconds, less than the five
  // seconds a shot lives, so no expiry hides a new one.
  size_t seen = 0;
  for (int step = 0; step < 130; ++step) {
    Steps(1);
    auto shots = Shots();
    if (shots.size() > seen) fired_at.push_back(step);
    seen = shots.size();
  }
  // The interval is checked on whole steps, so the gap comes out a little over 0.5 seconds. With
  // 26 steps, or 0.52 seconds, shots at steps 0, 26, 52, 78 and 104 make five.
  ASSERT_EQ(fired_at.size(), 5u);
  for (size_t i = 1; i < fired_at.size(); ++i) {
    const float interval =
        static_cast<float>(fired_at[i] - fired_at[i - 1]) * Time::kFixedDeltaTime;
    EXPECT_GE(interval, 0.5f - 1e-4f);
    EXPECT_LE(interval, 0.55f);
  }
  GameObject* shot = Shots().front();
  EXPECT_FLOAT_EQ(shot->transform().localScale().x, 1.5f);
  const Vec3 p0 = shot->transform().position();
  Steps(5);
  const Vec3 p1 = shot->transform().position();
  EXPECT_GT(p1.x, p0.x + 0.4f);
  EXPECT_FLOAT_EQ(p1.y, p0.y);

  a.controller->ToggleAutoAttack();
  EXPECT_FALSE(a.controller->autoattack_icon->activeSelf());
  Steps(30);  // the interval runs out
  // From the first shot to the last check there are at most 130 + 5 + 30 + 60 + 1 = 226 steps,
  // short of the 250 a shot lives, so no expiry disturbs this count.
  const size_t count = Shots().size();
  Steps(60);
  EXPECT_EQ(Shots().size(), count) << "no fire without input once automatic fire is off";
  a.controller->EnableShoot(true);
  Steps(1);
  EXPECT_EQ(Shots().size(), count + 1);
}

TEST_F(ControllerTest, TheRandomStaffCanDrawTheTripleShot) {
  Build([&](Scene& s) {
    a.stats->projetctile_normal = ShotTemplate(s, "Normal");
    a.stats->projectile_explosive = ShotTemplate(s, "Explosive");
    a.stats->projetctile_homing = ShotTemplate(s, "Homing");
    a.stats->projetctile_triple = ShotTemplate(s, "Triple");
    a.stats->projectile_pierce = ShotTemplate(s, "Pierce");
  });
  a.stats->staff = 6;
  a.stats->atk_speed = 0.1f;
  a.controller->ToggleAutoAttack();
  std::map<std::string, int> volleys;
  // A Ref turns empty when its object is destroyed, so a later shot that happens to reuse the
  // memory of an old one is not taken for one already seen.
  std::vector<Ref<GameObject>> seen;
  for (int step = 0; step < 200; ++step) {
    Steps(1);
    std::vector<GameObject*> fresh;
    for (GameObject* shot : Shots())
      if (std::none_of(seen.begin(), seen.end(),
                       [&](const Ref<GameObject>& r) { return r == shot; }))
        fresh.push_back(shot);
    if (fresh.empty()) continue;
    const std::string name = fresh.front()->name;
    EXPECT_EQ(fresh.size(), name == "Triple" ? 3u : 1u) << name;
    if (name == "Triple" && fresh.size() == 3) {
      // The three copies come in order of angle: -22, 0 and 22 degrees.
      for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(fresh[i]->transform().rotation(), -22.0f + 22.0f * static_cast<float>(i),
                    1e-3f);
    }
    for (GameObject* shot : fresh) {
      EXPECT_EQ(shot->name, name);
      seen.emplace_back(shot);
    }
    ++volleys[name];
  }
  for (const char* name : {"Normal", "Explosive", "Homing", "Triple", "Pierce"})
    EXPECT_GT(volleys[name], 0) << name;
}

// Counts the bolts spawned and notes where each appeared.
struct BoltSpawns : ComponentT<BoltSpawns> {
  // Static, so the positions outlive the bolts. It also outlives the scene, so a test has to clear
  // it before counting.
  static inline std::vector<Vec2> at;
  void Awake() override { at.push_back(transform().position().xy()); }
};

TEST_F(ControllerTest, PeriodicThunderFallsDuringWavesOnly) {
  Build([&](Scene& s) {
    a.controller->thunder_projectile = s.CreateTemplate("Bolt");
    a.controller->thunder_projectile->AddComponent<ThunderBolt>();
    a.controller->thunder_projectile->AddComponent<BoltSpawns>();
  });
  BoltSpawns::at.clear();
  a.stats->thunder_projs = 4;
  // The first bolt is due at once. With 8 / 4 = 2 seconds between them, bolts fall at about 0, 2
  // and 4 seconds, and the 300 steps end as a fourth comes due.
  a.controller->thunder_cooldown = 0;
  Steps(300);
  EXPECT_EQ(BoltSpawns::at.size(), 3u) << "one every 8 / 4 seconds";
  for (Vec2 p : BoltSpawns::at) {
    EXPECT_FLOAT_EQ(p.y, 9.75f);
    EXPECT_LE(std::fabs(p.x), 8);
  }
  a.waves->state = "shop";
  Steps(300);
  EXPECT_EQ(BoltSpawns::at.size(), 3u);
}

TEST_F(ControllerTest, TheThunderStaffStrikesAboveThePointer) {
  Camera* camera = nullptr;
  Build([&](Scene& s) {
    camera = s.CreateObject("Main Camera")->AddComponent<Camera>();
    a.controller->thunder_projectile = s.CreateTemplate("Bolt");
    a.controller->thunder_projectile->AddComponent<ThunderBolt>()->thunder_damage = 1;
  });
  Devices::MoveMouse({1440, 300});
  a.stats->staff = 4;
  a.stats->atk_damage = 5;
  a.stats->proj_size = 2;
  a.stats->white_dwarf = true;
  a.controller->attack_cooldown = 0;
  a.controller->EnableShoot(true);
  Steps(1);
  ASSERT_EQ(Copies("Bolt"), 1);
  GameObject* bolt = nullptr;
  for (auto& o : a.scene->objects())
    if (o->name == "Bolt") bolt = o.get();
  const float x = camera->ScreenToWorld({1440, 300}).x;
  // Makes sure the pointer is well right of the middle, so a bolt dropped at x 0 cannot pass the
  // next check.
  EXPECT_GT(x, 1);
  EXPECT_FLOAT_EQ(bolt->transform().position().x, x);
  EXPECT_FLOAT_EQ(bolt->transform().position().y, 9.75f);
  // The scale is 0.7 of proj_size, 2 x 0.7 = 1.4. The damage fits the template's 1 plus an
  // atk_damage of 5.
  EXPECT_FLOAT_EQ(bolt->transform().localScale().x, 1.4f);
  EXPECT_FLOAT_EQ(bolt->GetComponent<ThunderBolt>()->thunder_damage, 6);
  EXPECT_TRUE(bolt->GetComponent<ThunderBolt>()->can_pull);
}

TEST_F(ControllerTest, ALongFallEndsInACometStrike) {
  Build([&](Scene& s) {
    a.controller->comet_object = s.CreateTemplate("Comet");
    a.controller->comet_object->AddComponent<CometExplosion>();
  });
  a.stats->comet = true;
  a.controller->can_invoke_comet = true;
  a.controller->time_to_fall = 1;  // a one-second fall, landing now
  Steps(1);
  ASSERT_EQ(Copies("Comet"), 1);
  for (auto& o : a.scene->objects()) {
    if (o->name != "Comet") continue;
    auto* blast = o->GetComponent<CometExplosion>();
    EXPECT_FLOAT_EQ(blast->explosion_damage, 48);
    EXPECT_FLOAT_EQ(blast->explosion_size, 1);
  }
  auto lines = Containing("comet position x: ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(" player position x: "), std::string::npos);
  EXPECT_FALSE(a.controller->can_invoke_comet);
  Steps(10);
  EXPECT_EQ(Copies("Comet"), 1) << "one strike per fall";
}

TEST_F(ControllerTest, StandingStillShortensTheIntervalUntilTheNextMove) {
  Build();
  a.stats->focus_lvl = 2;
  a.stats->bunker = true;
  a.stats->atk_speed = 0.5f;
  a.stats->armor = 0;
  // This is the value that moving restores. It has to match atk_speed here, because the controller
  // has already run for some steps with the earlier one.
  a.controller->atk_speed_before = 0.5f;
  a.controller->focus_cooldown = 0;
  Steps(2);
  // Each round of standing still multiplies the interval by 0.9 and here adds 4 armour: 0.5, 0.45,
  // 0.405 against 0, 4, 8. The 53 further steps, 1.06 seconds, take in one more round.
  EXPECT_FLOAT_EQ(a.stats->atk_speed, 0.45f);
  EXPECT_FLOAT_EQ(a.stats->armor, 4);
  Steps(53);
  EXPECT_FLOAT_EQ(a.stats->atk_speed, 0.405f);
  EXPECT_FLOAT_EQ(a.stats->armor, 8);
  a.controller->UpdateMoveVector({1, 0});
  Steps(1);
  EXPECT_FLOAT_EQ(a.stats->atk_speed, 0.5f);
  EXPECT_TRUE(a.controller->can_get_atk_speed);
}

TEST_F(ControllerTest, WalkingMovesTheMageAndRaisesFrictionShots) {
  Build([&](Scene& s) {
    a.controller->friction_projectile = ShotTemplate(s, "Friction");
    a.controller->friction_projectile->GetComponent<Projectile>()->is_friction = true;
  });
  a.stats->speed = 1;
  a.stats->friction_lvl = 1;
  Devices::TouchDown(1, {400, 800});
  Devices::TouchMove(1, {520, 800});  // the movement stick pushed fully right
  Steps(1);
  EXPECT_NEAR(a.player->GetComponent<Rigidbody2D>()->velocity().x, 2.2f, 0.1f);  // less friction
  EXPECT_TRUE(a.controller->walk_audio->activeSelf());
  Steps(125);
  ASSERT_GE(Copies("Friction"), 1);
  // The loop below keeps the last match in the object list, which is enough, as any friction shot
  // has to rise.
  GameObject* rising = nullptr;
  for (auto& o : a.scene->objects())
    if (o->name == "Friction") rising = o.get();
  const float y0 = rising->transform().position().y;
  Steps(3);
  EXPECT_GT(rising->transform().position().y, y0 + 0.3f) << "friction shots rise";
  Devices::TouchUp(1, {520, 800});
  Devices::BeginFrame();
  Steps(1);
  EXPECT_FALSE(a.controller->walk_audio->activeSelf());
}

// The enemy's touch does 8 and armour takes off its value in percent: 50 leaves 4, 25 leaves 6, 0
// leaves 8. In return the enemy loses nothing in the plain case, 25 in the sadistic one, and
// body_damage where that is set.
struct ContactCase {
  float armor;
  bool sadistic;
  float body_damage;
  float mage_loses;
  float enemy_loses;
};

class EnemyContact : public ControllerTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(EnemyContact, ATouchPassesArmourThenHurtsTheEnemyBack) {
  const ContactCase& c = GetParam();
  Build();
  a.stats->i_window = 0.5f;
  a.stats->i_window_timer = 1;
  a.stats->armor = c.armor;
  a.stats->sadistic = c.sadistic;
  a.stats->body_damage = c.body_damage;
  // These are the template's stats, so they have to be edited before Instantiate copies them into
  // the enemy that does the touching.
  auto* spec = a.enemy->GetComponent<EnemyStats>();
  spec->melee_atk_damage = 8;
  spec->max_hp = 100;
  GameObject* e =
      a.scene->Instantiate(a.enemy, a.player->transform().position() + Vec3{0.6f, 0, 0}, 0);
  e->GetComponent<RangedBehavior>()->SetEnabled(false);
  Steps(1);  // the touch
  EXPECT_FLOAT_EQ(a.stats->max_hp - a.stats->hp, c.mage_loses);
  EXPECT_FLOAT_EQ(100 - e->GetComponent<EnemyStats>()->hp, c.enemy_loses);
}

INSTANTIATE_TEST_SUITE_P(Controller, EnemyContact,
                         ::testing::Values(ContactCase{50, false, 0, 4, 0},
                                           ContactCase{25, true, 0, 6, 25},
                                           ContactCase{0, false, 3, 8, 3}));

TEST_F(ControllerTest, TheShopTakesTheJumpListenerAwayUntilItCloses) {
  Build();
  const size_t listening = InputManager::Jump.Count();
  // The key is held as the shop opens, so the check on _isJumping shows that opening drops the
  // press.
  a.controller->EnableJump(true);
  ShopManager::OnOpen.Invoke(true);
  EXPECT_EQ(InputManager::Jump.Count(), listening - 1);
  EXPECT_FALSE(a.controller->_isJumping);
  ShopManager::OnOpen.Invoke(false);
  Steps(1);
  EXPECT_EQ(InputManager::Jump.Count(), listening);
}

// A finger dragged up has a negative y on the screen and turns the staff to 90 degrees in the
// world, where y points up. A drag to the left gives 180, and a released stick leaves it pointing
// right at 0.
struct AimCase {
  bool wall;
  Vec2 finger_drag;  // screen pixels, y down; zero: released
  float staff_rotation;
};

class Aim : public ControllerTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aim, TheStaffTurnsWithTheAimStickAndTheLineStopsAtTheGround) {
  const AimCase& c = GetParam();
  Build([&](Scene& s) {
    // Centred on x 5 and 1 wide, the wall has its near face at 4.5, where the aim point must stop.
    // Without it the point lies 15 units from the mage along the aim.
    if (c.wall) Solid(s, "Wall", {5, 0}, {1, 20});
  });
  if (c.finger_drag != Vec2{}) {
    Devices::TouchDown(2, {1500, 500});
    Devices::TouchMove(2, Vec2{1500, 500} + c.finger_drag);
  }
  Steps(1);
  GameObject* staff = a.controller->staff_obj.get();
  // The remainder folds the difference into -180 to 180, so angles a full turn apart, such as -180
  // and 180, count as equal.
  EXPECT_NEAR(std::remainder(staff->transform().rotation() - c.staff_rotation, 360.0f), 0, 1e-3f);
  const Vec2 point = a.controller->staff_aim_point->transform().position().xy();
  const Vec2 mage = a.player->transform().position().xy();
  const Vec2 dir = Vec2::FromAngleDeg(c.staff_rotation);
  if (c.wall) {
    EXPECT_NEAR(point.x, 4.5f, 1e-3f);
  } else {
    EXPECT_NEAR((point - (mage + dir * 15)).Magnitude(), 0, 1e-3f);
  }
  auto* line = a.controller->aim_renderer.get();
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_NEAR((line->points[0] - staff->transform().position().xy()).Magnitude(), 0, 1e-4f);
  EXPECT_NEAR((line->points[1] - point).Magnitude(), 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Controller, Aim,
                         ::testing::Values(AimCase{false, {}, 0}, AimCase{true, {}, 0},
                                           AimCase{false, {0, -100}, 90},
                                           AimCase{false, {-100, 0}, 180}));

}  // namespace
}  // namespace sw::test

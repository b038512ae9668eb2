// The bomber boss's throws and the bomb's fuse, blink and blast on the mage.
#include <gtest/gtest.h>

#include "effects/bomb.h"
#include "effects/boss1.h"
#include "effects_fixture.h"
#include "model/run_events.h"

namespace sw::test {
namespace {

class BomberTest : public EffectsTest {
 protected:
  /// The bomb template: a sprite, a body and a circle; `fuse` seconds; its blast effect.
  GameObject* BombTemplate(Scene& s, float fuse) {
    GameObject* blast = s.CreateTemplate("Blast");
    GameObject* t = s.CreateTemplate("Bomb");
    t->AddComponent<SpriteRenderer>()->color = {0.2f, 0.2f, 0.2f, 1};
    t->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    t->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    auto* bomb = t->AddComponent<Bomb>();
    bomb->cooldown_explosion = fuse;
    bomb->explosion_effect = blast;
    return t;
  }
};

struct BlastCase {
  const char* name;
  float mage_x;
  bool shield;
  float armor;
  bool sadistic;
  float hp_after;
  float boss_hp_after;
};

class BlastTest : public BomberTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BlastTest, TheBlastGoesThroughTheShieldAndArmour) {
  const BlastCase& c = GetParam();
  EnemyStats* boss = nullptr;
  GameObject* bomb = nullptr;
  Load(
      [&](Scene& s) {
        boss = Enemy(s, {0, 6}, 500);
        boss->atk_damage = 10;
        bomb = BombTemplate(s, 0.1f);
      },
      {c.mage_x, 0});
  // The stat block's own upkeep would put armour back to 90; here the blast alone is tested.
  player->SetEnabled(false);
  player->armor = c.armor;
  player->shield_lvl = 2;
  player->shield_up = c.shield;
  player->sadistic = c.sadistic;
  player->gameObject()->AddComponent<CircleCollider2D>();  // a second collider of the mage
  std::vector<std::string> hit_by;
  const int listener = RunEvents::MageHitBy.AddCallback(
      [&](const std::string& source) { hit_by.push_back(source); });
  scene().Instantiate(bomb, Vec3{0, 0, 0}, 0);

  ASSERT_TRUE(StepUntil([&] { return Count("Bomb") == 0; }, 20));
  RunEvents::MageHitBy.RemoveCallback(listener);
  EXPECT_EQ(Count("Blast"), 1);
  EXPECT_FLOAT_EQ(player->hp, c.hp_after);
  // What hurt the mage is the bomb, not the bomber that dropped it.
  if (c.hp_after < 100) {
    EXPECT_EQ(hit_by, std::vector<std::string>{"bomb"});
  }
  EXPECT_FLOAT_EQ(boss->hp, c.boss_hp_after);
  if (c.shield) {
    EXPECT_FALSE(player->shield_up);
    EXPECT_FLOAT_EQ(player->shield_cooldown, 8);  // back after 8 s at shield level 2
    EXPECT_FLOAT_EQ(player->i_window_timer, player->i_window);
  }
}

const BlastCase kBlastCases[] = {
    {"MageOutsideTheRadius", 2.5f, false, 0, false, 100, 500},
    {"MageInside", 1.0f, false, 0, false, 90, 500},
    {"HalfArmour", 0.5f, false, 50, false, 95, 500},
    {"ArmourHundredDealsNothing", 0, false, 100, false, 100, 500},
    {"ArmourAboveHundredNeverHeals", 0, false, 150, false, 100, 500},
    {"ShieldAbsorbsTheBlast", 0, true, 0, false, 100, 500},
    {"SadisticHurtsTheBossByTheArmour", 0, false, 30, true, 93, 470},
    {"SadisticBehindTheShield", 0, true, 20, true, 100, 480},
};

std::string BlastName(const ::testing::TestParamInfo<BlastCase>& case_info) {
  return case_info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Mage, BlastTest, ::testing::ValuesIn(kBlastCases), BlastName);

TEST_F(BomberTest, TheFuseBlinksFasterAndTheBombRollsOnlyDownAtTheFloor) {
  Bomb* bomb = nullptr;
  Load([&](Scene& s) {
    GameObject* t = BombTemplate(s, 5);
    bomb = s.Instantiate(t, Vec3{3, 2, 0}, 0)->GetComponent<Bomb>();
  });
  auto* sprite = bomb->GetComponent<SpriteRenderer>();
  auto* circle = bomb->GetComponent<CircleCollider2D>();
  EXPECT_FALSE(circle->enabled());  // up in the air
  ASSERT_TRUE(StepUntil([&] { return bomb->is_red; }, 40));
  EXPECT_EQ(sprite->color, (Color{1, 0, 0, 1}));
  // About 0.4 s later with 4.5 s of fuse left: 0.5 - 0.5 / 4.5.
  EXPECT_NEAR(bomb->blink_cooldown, 0.5f - 0.5f / bomb->cooldown_explosion, 1e-5f);
  ASSERT_TRUE(StepUntil([&] { return !bomb->is_red; }, 40));
  EXPECT_EQ(sprite->color, (Color{0.2f, 0.2f, 0.2f, 1}));
  bomb->GetComponent<Rigidbody2D>()->SetPosition({3, -0.5f});
  Frame();
  EXPECT_TRUE(circle->enabled());
}

struct ThrowCase {
  const char* name;
  float health;
  int bombs;
};

class ThrowTest : public BomberTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowTest, LowerHealthThrowsMoreBombsAThrow) {
  Boss1* boss = nullptr;
  EnemyStats* stats = nullptr;
  Load([&](Scene& s) {
    stats = Enemy(s, {0, 5}, 100, "Bomber");
    boss = stats->gameObject()->AddComponent<Boss1>();
    boss->bomb = BombTemplate(s, 5);
    boss->attack_speed = 1;
  });
  stats->hp = GetParam().health;
  ASSERT_TRUE(StepUntil([&] { return Count("Bomb") > 0; }, 60));
  EXPECT_EQ(Count("Bomb"), GetParam().bombs);
  EXPECT_FLOAT_EQ(boss->attack_cooldown, 1);
  for (auto& o : scene().objects())
    if (o->name == "Bomb") {
      // Thrown from the boss sideways, at most 5 units a second (the bomb's mass is 1).
      const Vec2 v = o->GetComponent<Rigidbody2D>()->velocity();
      EXPECT_LE(std::abs(v.x), 5.0f);
      EXPECT_FLOAT_EQ(v.y, 0);
      EXPECT_NEAR(o->transform().position().x, v.x * Time::fixedDeltaTime(), 1e-4f);
      EXPECT_FLOAT_EQ(o->transform().position().y, 5);
    }
  // The next throw comes attack_speed later.
  Steps(49);
  EXPECT_EQ(Count("Bomb"), GetParam().bombs);
  Steps(4);
  EXPECT_EQ(Count("Bomb"), 2 * GetParam().bombs);
}

const ThrowCase kThrowCases[] = {
    {"FullHealth", 100, 1}, {"Half", 50, 2}, {"OneFifth", 20, 3}, {"JustBelowTwoThirds", 65, 2}};

std::string ThrowName(const ::testing::TestParamInfo<ThrowCase>& case_info) {
  return case_info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Health, ThrowTest, ::testing::ValuesIn(kThrowCases), ThrowName);

}  // namespace
}  // namespace sw::test

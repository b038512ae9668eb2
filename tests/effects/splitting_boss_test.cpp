// The splitting boss: two generations of copies, their values, and the count of the living.
#include <gtest/gtest.h>

#include <vector>

#include "effects/boss2.h"
#include "effects_fixture.h"
#include "gameplay/ranged_behavior.h"

namespace sw::test {
namespace {

class SplittingBossTest : public EffectsTest {};

TEST_F(SplittingBossTest, TwoGenerationsMakeElevenBodiesEachCountedWhileAlive) {
  EnemyStats* boss = nullptr;
  std::vector<std::string> spawned;  // names: the bodies are gone by the end
  RunEvents::EnemySpawned.AddCallback([&](GameObject* g) { spawned.push_back(g->name); });
  Load([&](Scene& s) {
    boss = Enemy(s, {0, 4}, 100, "boss_2");
    boss->atk_damage = 10;
    boss->atk_speed = 2;
    boss->gameObject()->AddComponent<Boss2>()->generation = 1;
    // Its behaviour is only carried along (and made a cannon or not); it does not run here.
    boss->gameObject()->AddComponent<RangedBehavior>()->SetEnabled(false);
    waves->wave_number = 60;  // no body of this boss grows with the wave
    waves->enemies_alive = 1;
  });
  EXPECT_FLOAT_EQ(boss->max_hp, 100);

  auto alive = [&] {
    std::vector<EnemyStats*> out;
    for (GameObject* g : scene().FindGameObjectsWithTag("Enemy"))
      out.push_back(g->GetComponent<EnemyStats>());
    return out;
  };
  auto kill_all = [&] {
    for (EnemyStats* e : alive()) e->RemoveHP(e->hp + 1);
    Frame();
  };

  kill_all();
  auto second = alive();
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(waves->enemies_alive, 2);
  for (EnemyStats* e : second) {
    EXPECT_EQ(e->GetComponent<Boss2>()->generation, 2);
    EXPECT_FLOAT_EQ(e->GetComponent<Boss2>()->multiplier, 4);
    EXPECT_FLOAT_EQ(e->max_hp, 90);
    EXPECT_FLOAT_EQ(e->hp, 90);
    EXPECT_FLOAT_EQ(e->atk_damage, 12.5f);
    EXPECT_FLOAT_EQ(e->atk_speed, 1.6f);
    EXPECT_TRUE(e->can_run_hp_check);
  }

  kill_all();
  auto third = alive();
  ASSERT_EQ(third.size(), 8u);
  EXPECT_EQ(waves->enemies_alive, 8);
  int cannons = 0;
  for (EnemyStats* e : third) {
    EXPECT_EQ(e->GetComponent<Boss2>()->generation, 3);
    EXPECT_FLOAT_EQ(e->max_hp, 58.5f);       // 90 x 0.65
    EXPECT_FLOAT_EQ(e->atk_damage, 9.375f);  // 12.5 x 0.75
    EXPECT_FLOAT_EQ(e->atk_speed, 2.88f);    // 1.6 x 1.8
    cannons += e->GetComponent<RangedBehavior>()->is_cannon;
  }
  EXPECT_GT(cannons, 0);

  kill_all();
  EXPECT_TRUE(alive().empty());
  EXPECT_EQ(waves->enemies_alive, 0);
  ASSERT_EQ(spawned.size(), 10u);  // the copies; the first boss came from the wave cycle
  // Counted apart from the boss itself.
  for (const std::string& name : spawned) EXPECT_EQ(name, "boss_2_split");
}

TEST_F(SplittingBossTest, ACopysTargetSizeShrinksWithTheGeneration) {
  EnemyStats* boss = nullptr;
  Load([&](Scene& s) {
    boss = Enemy(s, {0, 4}, 100, "boss_2");
    boss->gameObject()->transform().SetLocalScale({2, 2, 1});
    boss->gameObject()->AddComponent<Boss2>()->generation = 2;
  });
  boss->GetComponent<Boss2>()->Multiply();
  int copies = 0;
  for (GameObject* g : scene().FindGameObjectsWithTag("Enemy")) {
    if (g == boss->gameObject()) continue;
    ++copies;
    const Vec3 scale = g->transform().localScale();
    EXPECT_EQ(g->GetComponent<EnemyStats>()->_initialSize, (scale * 0.5f));
  }
  EXPECT_EQ(copies, 4);
  EXPECT_EQ(waves->enemies_alive, 4);
}

}  // namespace
}  // namespace sw::test

// A seeded run of the first two waves: the wave cycle buys the enemies, a mage with automatic
// fire aimed by the aim stick shoots them all, and each wave ends on its last death.
#include <limits>

#include "gameplay_fixture.h"

namespace sw::test {
namespace {

class Scenario : public GameplayTest {
 protected:
  struct Outcome {
    std::vector<std::pair<int, int>> started;  // wave, budget
    std::vector<std::string> spawned;
    int killed = 0;
    std::vector<int> ended;
    std::vector<int> end_steps;
    float mage_hp = 0;
    bool operator==(const Outcome&) const = default;
  };

  /// Plays waves 1 and 2 from seed; the aim stick is dragged toward the nearest enemy.
  Outcome Play(uint64_t seed) {
    engine = std::make_unique<Engine>();
    RunEvents::ClearAll();
    WaveManager::Instance = nullptr;
    Random::Seed(seed);
    Time::Reset();
    Devices::Reset();
    Devices::SetTouchscreen(true);
    staffs._itens.clear();
    Outcome out;
    Load([&](Scene& s) {
      a = Arena{};
      a.scene = &s;
      a.sfx = Sfx(s);
      Mage(s, a, true);
      EnemySpec spec;
      spec.max_hp = 3;
      spec.atk_speed = 2;
      Waves(s, a, spec);
      a.shot = ShotTemplate(s);
      Item& staff = Mutable(AddItem(staffs, 100, 0));
      staff.projectile = a.shot;
      staff.attackSpeed = 0.25f;
      a.stats->staffs = &staffs;
      a.stats->wave_manager = a.waves;
      a.stats->progression_manager = a.progression;
      a.stats->max_hp = 1000;
      a.stats->atk_damage = 1;
      a.controller->wave_manager = a.waves;
    });
    RunEvents::WaveStarted.AddCallback([&](int w, int b) { out.started.push_back({w, b}); });
    RunEvents::EnemySpawned.AddCallback([&](GameObject* g) { out.spawned.push_back(g->name); });
    RunEvents::EnemyKilled.AddCallback([&](GameObject*) { ++out.killed; });
    RunEvents::WaveEnded.AddCallback([&](int w) { out.ended.push_back(w); });
    Steps(1);
    // The start control: the run starts and the pause is left.
    a.waves->StartGame();
    a.waves->UnpauseGame();
    Devices::TouchDown(1, kAimCentre);
    for (int wave = 1; wave <= 2; ++wave) {
      const int steps = StepsUntil(
          [&] {
            Aim();
            return out.ended.size() == static_cast<size_t>(wave);
          },
          45 * 50);
      out.end_steps.push_back(steps);
      if (steps == -1) break;
      EXPECT_EQ(a.waves->state, "shop");
      EXPECT_TRUE(a.scene->FindGameObjectsWithTag("Enemy").empty());
      EXPECT_TRUE(a.scene->FindGameObjectsWithTag("Projectile").empty());
      if (wave == 1) a.waves->StartWave();  // the shop closes
    }
    out.mage_hp = a.stats->hp;
    return out;
  }

  /// Drags the aim stick from its centre toward the nearest enemy.
  void Aim() {
    const Vec2 staff = a.controller->staff_obj->transform().position().xy();
    Vec2 best;
    float best_d = std::numeric_limits<float>::max();
    for (GameObject* e : a.scene->FindGameObjectsWithTag("Enemy")) {
      const Vec2 d = e->transform().position().xy() - staff;
      if (d.SqrMagnitude() < best_d) {
        best_d = d.SqrMagnitude();
        best = d.Normalized();
      }
    }
    Devices::TouchMove(1, kAimCentre + Vec2{best.x, -best.y} * 100);
  }

  static constexpr Vec2 kAimCentre{1500, 540};
  Arena a;
  ItemGroup staffs;
};

TEST_F(Scenario, TheFirstTwoWavesEndWithEveryEnemyShot) {
  const Outcome run = Play(7);
  ASSERT_EQ(run.ended, (std::vector<int>{1, 2}));
  EXPECT_EQ(run.started, (std::vector<std::pair<int, int>>{{1, 11}, {2, 14}}));
  EXPECT_EQ(run.spawned, std::vector<std::string>(6, "weak_ranged"));
  EXPECT_EQ(run.killed, 6);
  EXPECT_EQ(Count("Less than 3"), 0) << "the shots ended the waves, not the breaker";
  EXPECT_GT(run.mage_hp, 0);
  EXPECT_EQ(a.waves->wave_number, 3);

  // The same seed plays the same game.
  EXPECT_EQ(Play(7), run);
}

}  // namespace
}  // namespace sw::test

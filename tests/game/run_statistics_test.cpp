// The run's statistics from the game itself: a scripted fight through the real enemy, mage and
// controller components gives known kills, damage dealt and taken, the biggest hit and what
// ended the run; the record goes into the run history and onto the game-over screen.
#include "game/run_statistics.h"

#include <gtest/gtest.h>

#include "game/scene_fixture.h"
#include "game/stats_panel.h"
#include "gameplay/enemy_stats.h"
#include "gameplay/player_controller.h"
#include "platform/physics/collider2d.h"
#include "platform/ui/text.h"
#include "progression/progresison_manager.h"
#include "progression/run_history.h"

namespace sw::test {
namespace {

class RunStatisticsTest : public SceneTest {
 protected:
  RunStatistics& stats() {
    auto* s = gameplay::FindByName<RunStatistics>(&scene(), "RunStatistics");
    EXPECT_NE(s, nullptr);
    return *s;
  }
  /// Plays until `n` enemies are out, the mage unhurt and its shots harmless meanwhile.
  std::vector<EnemyStats*> Enemies(size_t n) {
    PlayerStats* p = mage();
    const float damage = p->atk_damage;
    p->invulnerable = true;
    p->atk_damage = 0;
    std::vector<EnemyStats*> out;
    for (int i = 0; i < 3000 && out.size() < n; ++i) {
      Frames(1);
      out.clear();
      for (GameObject* g : scene().FindGameObjectsWithTag("Enemy"))
        if (auto* e = g->GetComponent<EnemyStats>(); e && !g->isDestroying()) out.push_back(e);
    }
    p->invulnerable = false;
    p->atk_damage = damage;
    p->critical_chance = 0;
    p->armor = 0;
    return out;
  }
  /// The enemy touches the mage, as the physics contact would report it.
  void Touch(EnemyStats* enemy) {
    PlayerStats* p = mage();
    p->i_window_timer = p->i_window + 1;  // past the last hit's invulnerability
    Collision2D contact;
    contact.collider = enemy->GetComponentInChildren<Collider2D>();
    contact.gameObject = enemy->gameObject();
    ASSERT_NE(contact.collider, nullptr);
    p->GetComponent<PlayerController>()->OnCollisionEnter2D(contact);
  }
  std::string Figure(const std::string& name) {
    GameObject* g = Find("Canvas/GameOver/RunFigures/" + name);
    return g ? g->GetComponent<ui::Text>()->text : "(none)";
  }
};

TEST_F(RunStatisticsTest, AScriptedFightGivesKnownKillsDamageAndCause) {
  Load();
  waves().SetWave(4);
  StartRun();
  std::vector<EnemyStats*> enemies = Enemies(3);
  ASSERT_GE(enemies.size(), 3u);
  const RunRecord& r = stats().record();
  ASSERT_TRUE(stats().started());
  EXPECT_EQ(r.damage_dealt, 0);
  EXPECT_EQ(r.Kills(), 0);

  EnemyStats *a = enemies[0], *b = enemies[1], *c = enemies[2];
  for (EnemyStats* e : enemies) e->hp = 30;
  a->RemoveHP(10);
  a->RemoveHP(10);
  a->RemoveHP(10);  // dies: 30 taken in three hits
  b->RemoveHP(50);  // dies: only its 30 count as dealt, but the hit was 50
  c->RemoveHP(12);  // lives
  EXPECT_EQ(r.damage_dealt, 72);
  EXPECT_EQ(r.biggest_hit, 50);
  EXPECT_EQ(r.Kills(), 2);
  std::map<std::string, int> kills;
  kills[a->gameObject()->name] += 1;
  kills[b->gameObject()->name] += 1;
  EXPECT_EQ(r.kills, kills);

  // Two touches of the third enemy: 12 from full health, then the last 5.
  c->melee_atk_damage = 12;
  mage()->hp = mage()->max_hp = 100;
  Touch(c);
  EXPECT_FLOAT_EQ(mage()->hp, 88);
  mage()->hp = 5;
  Touch(c);
  const std::string killer = c->gameObject()->name;
  Frames(2);
  ASSERT_FALSE(mage());
  ASSERT_TRUE(stats().finished());
  EXPECT_EQ(r.wave, 5);
  EXPECT_EQ(r.first_wave, 5);
  EXPECT_DOUBLE_EQ(r.damage_taken, 17);
  EXPECT_EQ(r.cause, killer);
  EXPECT_EQ(r.staff, 100);
  EXPECT_EQ(r.hat, 110);
  EXPECT_GT(r.seconds, 0);
  ASSERT_EQ(r.damage_by_wave.size(), 1u);
  EXPECT_EQ(r.damage_by_wave[0], 72);
  ASSERT_FALSE(r.health.empty());
  EXPECT_EQ(r.health.back(), 0);
  EXPECT_FALSE(r.date.empty());

  // Kept in the history, and shown beside the name entry.
  const std::vector<RunRecord> history = RunHistory::Load();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].ToJson(), r.ToJson());
  EXPECT_EQ(Figure("damage_dealtValue"), "72");
  EXPECT_EQ(Figure("damage_takenValue"), "17");
  EXPECT_EQ(Figure("biggest_hitValue"), "50");
  EXPECT_EQ(Figure("killsValue"), "2");
  EXPECT_EQ(Figure("causeValue"), game::EnemyKindName(killer));
}

TEST_F(RunStatisticsTest, CardsTranscendencesSoulOrbsAndGivingUpOverADamagedHistory) {
  // A history the store holds but nobody can read stops nothing: the run ends and is kept.
  ASSERT_TRUE(Core::Management::SaveManager::SetValue(RunHistory::kKey, std::string("[{\"wa")));
  Load();
  StartRun();
  ASSERT_TRUE(stats().started());
  auto* progression = gameplay::FindByName<ProgresisonManager>(&scene(), "ProgressionManager");
  ASSERT_NE(progression, nullptr);
  progression->soul_orbs += 4;
  Frames(1);
  progression->soul_orbs -= 3;  // a reroll spends; that is no gain
  Frames(1);
  progression->soul_orbs += 2;
  Frames(1);
  RunEvents::WaveEnded.Invoke(1);
  RunEvents::CardPicked.Invoke(31);
  RunEvents::Transcended.Invoke("thundergod");
  RunEvents::CardPicked.Invoke(47);
  mage()->KillSelf();
  Frames(2);
  const RunRecord& r = stats().record();
  ASSERT_TRUE(stats().finished());
  EXPECT_EQ(r.soul_orbs, 6);
  EXPECT_EQ(r.cards, (std::vector<int>{31, 47}));
  ASSERT_EQ(r.transcendences.size(), 1u);
  EXPECT_EQ(r.transcendences[0].card, 60);
  EXPECT_EQ(r.transcendences[0].wave, 1);
  // Giving up ends the run without counting the health left as damage.
  EXPECT_EQ(r.cause, "gave_up");
  EXPECT_EQ(r.damage_taken, 0);
  EXPECT_TRUE(Find("Canvas/GameOver"));
  const std::vector<RunRecord> history = RunHistory::Load();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].cards, r.cards);
}

TEST_F(RunStatisticsTest, TheHealthCurveOfALongFightStaysBoundedAndWhole) {
  game::SetSampleSceneSettings({.invulnerable = true});
  Load();
  StartRun();
  mage()->atk_damage = 0;  // the wave goes on: the shop would stop the clock
  // Past twice the samples kept, a second each: the curve halves twice and still spans the run.
  const int frames = static_cast<int>(RunStatistics::kHealthSamples) * 2 * 60 + 600;
  for (int i = 0; i < frames; ++i) {
    if (i % 60 == 0) mage()->hp = mage()->max_hp * static_cast<float>(i % 120 == 0 ? 1 : 0.5);
    Frames(1);
  }
  const RunRecord& r = stats().record();
  EXPECT_LE(r.health.size(), RunStatistics::kHealthSamples);
  EXPECT_GE(r.health.size(), RunStatistics::kHealthSamples / 2);
  EXPECT_EQ(r.max_health.size(), r.health.size());
  EXPECT_DOUBLE_EQ(r.health_step, 4);
  EXPECT_NEAR(r.health_step * static_cast<double>(r.health.size() - 1), r.seconds,
              2 * r.health_step);
}

}  // namespace
}  // namespace sw::test

// Healing orbs and soul orbs: what they give, the charge of the hoarder, the soul ray of the
// exorcist, and collection only near the floor.
#include <gtest/gtest.h>

#include <limits>

#include "effects/healing_orb.h"
#include "effects/soul_ray.h"
#include "effects/souls_orb.h"
#include "effects_fixture.h"
#include "progression/progresison_manager.h"

namespace sw::test {
namespace {

class PickupsTest : public EffectsTest {
 protected:
  /// An orb of kind T: a falling body with a solid box, at `at`.
  template <class T>
  T* Orb(Scene& s, const std::string& name, Vec2 at) {
    GameObject* g = s.CreateObject(name);
    g->transform().SetPosition(at);
    g->AddComponent<SpriteRenderer>();
    g->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
    g->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.3f});
    return g->AddComponent<T>();
  }
  void Touch(Component* orb) {
    Collision2D c;
    c.gameObject = player->gameObject();
    c.collider = player->GetComponent<Collider2D>();
    orb->OnCollisionEnter2D(c);
  }
};

TEST_F(PickupsTest, AHealingOrbHealsByItsLevelButNeverAboveTheMaximum) {
  Load([](Scene&) {});
  player->healing_orb_lvl = 5;
  player->hp = 50;
  auto* orb = Orb<HealingOrb>(scene(), "Healing orb", {4, -1.2f});
  Frame();
  EXPECT_EQ(orb->healing_power, 10);
  Touch(orb);
  EXPECT_FLOAT_EQ(player->hp, 60);
  Frame();
  EXPECT_EQ(Count("Healing orb"), 0);

  player->hp = 95;
  Touch(Orb<HealingOrb>(scene(), "Healing orb", {4, -1.2f}));
  EXPECT_FLOAT_EQ(player->hp, 100);
  EXPECT_EQ(player->orb_charge, 0);  // no charges without the hoarder
}

TEST_F(PickupsTest, WithTheHoarderEachHealingOrbAddsOneChargeMarker) {
  Load([](Scene& s) {
    GameObject* mark = s.CreateTemplate("Charge");
    mark->SetTag("OrbCharge");
  });
  player->hoarder = true;
  for (int i = 0; i < 2; ++i) {
    auto* orb = Orb<HealingOrb>(scene(), "Healing orb", {4, -1.2f});
    orb->orb_charge_effect = scene().FindTemplate("Charge");
    Frame();
    EXPECT_EQ(orb->GetComponent<SpriteRenderer>()->color, (Color{1, 0, 0, 1}));
    Touch(orb);
  }
  EXPECT_EQ(player->orb_charge, 2);
  auto marks = scene().FindGameObjectsWithTag("OrbCharge");
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0]->parent(), player->gameObject());
}

TEST_F(PickupsTest, AnOrbFallingPastTheMageIsCollectedOnlyNearTheFloor) {
  HealingOrb* orb = nullptr;
  Load(
      [&](Scene& s) {
        GameObject* floor = s.CreateObject("Floor");
        floor->SetTag("Ground");
        floor->transform().SetPosition(Vec2{0, -2});
        floor->AddComponent<BoxCollider2D>()->SetSize({20, 1});
        orb = Orb<HealingOrb>(s, "Healing orb", {0, 2});
      },
      {0, 0.5f});
  player->hp = 50;
  // It falls through the mage, who stands above y = -0.9, and comes to rest on the floor.
  ASSERT_TRUE(StepUntil([&] { return orb->transform().position().y < -1.3f; }, 200));
  Steps(30);
  EXPECT_FLOAT_EQ(player->hp, 50);
  EXPECT_EQ(Count("Healing orb"), 1);
  EXPECT_TRUE(orb->GetComponent<BoxCollider2D>()->enabled());
  // Down at the floor the mage's touch collects it.
  player->GetComponent<Rigidbody2D>()->SetPosition({0, -1.2f});
  ASSERT_TRUE(StepUntil([&] { return Count("Healing orb") == 0; }, 20));
  EXPECT_FLOAT_EQ(player->hp, 55);
}

TEST_F(PickupsTest, ASoulOrbAddsToTheCounterAndCallsARayForTheExorcist) {
  ProgresisonManager* progression = nullptr;
  Load([&](Scene& s) {
    progression = s.CreateObject("ProgressionManager")->AddComponent<ProgresisonManager>();
    GameObject* ray = s.CreateTemplate("Soul ray");
    ray->AddComponent<SoulRay>();
  });
  const int before = progression->soul_orbs;
  auto* orb = Orb<SoulsOrb>(scene(), "Soul orb", {3, -1.2f});
  Frame();
  Touch(orb);
  EXPECT_EQ(progression->soul_orbs, before + 1);
  EXPECT_EQ(Count("Soul ray"), 0);

  player->exorcist = true;
  orb = Orb<SoulsOrb>(scene(), "Soul orb", {3, -1.2f});
  orb->soul_beam = scene().FindTemplate("Soul ray");
  Frame();
  const Vec3 at = orb->transform().position();
  Touch(orb);
  Touch(orb);  // a second touch in the same step: the orb is already gone
  EXPECT_EQ(progression->soul_orbs, before + 2);
  ASSERT_EQ(Count("Soul ray"), 1);
  EXPECT_EQ(Find("Soul ray")->transform().position(), (Vec3{at.x, 0, at.z}));
  // Only in memory: the store learns the count when the run ends.
  EXPECT_EQ(Core::Management::SaveManager::GetValue("soul_orbs", -1), -1);
}

// A counter the player earns stops at the top of its range: a store edited up to the most a
// 32-bit counter holds takes one more orb without wrapping round to a debt.
TEST_F(PickupsTest, CountersStopAtTheTopInsteadOfWrappingRound) {
  ProgresisonManager* progression = nullptr;
  Load([&](Scene& s) {
    progression = s.CreateObject("ProgressionManager")->AddComponent<ProgresisonManager>();
  });
  constexpr int kMost = std::numeric_limits<int32_t>::max();
  progression->soul_orbs = kMost;
  auto* soul = Orb<SoulsOrb>(scene(), "Soul orb", {3, -1.2f});
  Frame();
  Touch(soul);
  EXPECT_EQ(progression->soul_orbs, kMost);

  player->hoarder = true;
  player->orb_charge = kMost;
  auto* heal = Orb<HealingOrb>(scene(), "Healing orb", {4, -1.2f});
  Frame();
  Touch(heal);
  EXPECT_EQ(player->orb_charge, kMost);
}

}  // namespace
}  // namespace sw::test

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/false_restrict.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/physics/collider2d.h"

namespace sw::test {
namespace {

// Journals its hooks; Begin() starts a routine and a delayed call that outlive a scene load.
class Keeper : public ComponentT<Keeper> {
 public:
  std::string id = "k";
  bool waited = false;
  bool called = false;
  void Awake() override { Journal().push_back(id + ".Awake"); }
  void Start() override { Journal().push_back(id + ".Start"); }
  void OnDestroy() override { Journal().push_back(id + ".OnDestroy"); }
  void Begin() {
    StartRoutine(WaitThenMark());
    Invoke([this] { called = true; }, 0.5f);
  }

 private:
  Routine WaitThenMark() {
    co_await WaitForSeconds{1.0f};
    waited = true;
  }
};

using KeepOnLoad = EngineTest;

TEST_F(KeepOnLoad, KeptTreeMovesToTheNextSceneWithItsRoutinesCallsAndTimedDestruction) {
  Scene& a = Load([](Scene& s) {
    GameObject* kept = s.CreateObject("kept");
    kept->AddComponent<Keeper>()->id = "kept";
    kept->CreateChild("child")->AddComponent<Keeper>()->id = "child";
    s.CreateObject("doomed")->AddComponent<Keeper>()->id = "doomed";
    s.CreateObject("left")->AddComponent<Keeper>()->id = "left";
  });
  GameObject* kept = a.Find("kept");
  GameObject* doomed = a.Find("doomed");
  Frames(1);
  // Keeping a child keeps its whole tree from the root.
  a.DontDestroyOnLoad(a.Find("kept/child"));
  a.DontDestroyOnLoad(doomed);
  kept->GetComponent<Keeper>()->Begin();
  a.Destroy(doomed, 0.8f);
  Ref<GameObject> left(a.Find("left"));

  engine->RegisterScene("B", [](Scene& s) { s.CreateObject("b"); });
  Journal().clear();
  engine->LoadScene("B");
  Scene& b = *engine->scene();
  // Only the object left behind was destroyed; nothing kept was woken or started again.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"left.OnDestroy"}));
  EXPECT_FALSE(left);
  ASSERT_EQ(b.Find("kept"), kept);
  EXPECT_EQ(kept->scene(), &b);
  EXPECT_EQ(b.Find("kept/child")->scene(), &b);
  ASSERT_NE(b.Find("b"), nullptr);
  EXPECT_TRUE(kept->keptOnLoad());

  Keeper* k = kept->GetComponent<Keeper>();
  Frames(33);  // 0.55 s
  EXPECT_TRUE(k->called);
  EXPECT_FALSE(k->waited);
  EXPECT_NE(b.Find("doomed"), nullptr);
  Frames(30);  // 1.05 s
  EXPECT_TRUE(k->waited);
  EXPECT_EQ(b.Find("doomed"), nullptr);
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "doomed.OnDestroy"), Journal().end());

  // A kept object stays kept through the next load too.
  engine->LoadScene("B");
  EXPECT_EQ(engine->scene()->Find("kept"), kept);
}

TEST_F(KeepOnLoad, KeptTemplateStillGivesCopiesAfterALoad) {
  SW_FALSE_RESTRICT_BEGIN
  Scene& a = Load([](Scene& s) { s.CreateTemplate("Shot")->AddComponent<Keeper>()->id = "t"; });
  SW_FALSE_RESTRICT_END
  GameObject* shot = a.FindTemplate("Shot");
  a.DontDestroyOnLoad(shot);
  Ref<GameObject> ref(shot);
  engine->RegisterScene("B", [](Scene&) {});
  engine->LoadScene("B");
  ASSERT_TRUE(ref);
  EXPECT_EQ(engine->scene()->FindTemplate("Shot"), shot);
  GameObject* copy = engine->scene()->Instantiate(shot, Vec3{}, 0);
  EXPECT_EQ(copy->GetComponent<Keeper>()->id, "t");
}

// A kept object's moves are noted in the scene it is in now, whether or not a move was still
// waiting to be noted in the old one when the load came.
TEST_F(KeepOnLoad, KeptObjectsMovesAreNotedByTheNextScene) {
  Scene& a = Load([](Scene& s) {
    s.CreateObject("still");
    s.CreateObject("moved");
  });
  GameObject* still = a.Find("still");
  GameObject* moved = a.Find("moved");
  a.DontDestroyOnLoad(still);
  a.DontDestroyOnLoad(moved);
  Frames(1);
  moved->transform().SetPosition(Vec3{1, 0, 0});
  engine->RegisterScene("B", [](Scene&) {});
  engine->LoadScene("B");
  Scene& b = *engine->scene();
  EXPECT_FALSE(b.changes().empty());
  Frames(1, 0.02f);  // a physics step takes the list
  ASSERT_TRUE(b.changes().empty());
  still->transform().SetPosition(Vec3{2, 0, 0});
  EXPECT_FALSE(b.changes().empty());
}

TEST_F(KeepOnLoad, TreeWithPhysicsStaysWithItsScene) {
  Scene& a = Load([](Scene& s) {
    s.CreateObject("crate")->AddComponent<BoxCollider2D>();
    s.CreateObject("late");
  });
  Ref<GameObject> crate(a.Find("crate"));
  Ref<GameObject> late(a.Find("late"));
  a.DontDestroyOnLoad(crate.get());
  a.DontDestroyOnLoad(late.get());
  // A body added after keeping is found at the load.
  late->AddComponent<CircleCollider2D>();
  engine->RegisterScene("B", [](Scene&) {});
  engine->LoadScene("B");
  EXPECT_FALSE(crate);
  EXPECT_FALSE(late);
}

// sceneLoading sees what the next scene is built from: the scene before it is gone, nothing of
// the new one is made yet.
TEST_F(KeepOnLoad, SceneLoadingComesBetweenTheOldScenesEndAndTheNewOnesBuilding) {
  Load([](Scene& s) { s.CreateObject("old")->AddComponent<Keeper>()->id = "old"; });
  engine->RegisterScene(
      "B", [](Scene& s) { s.CreateObject("new")->AddComponent<Keeper>()->id = "new"; });
  engine->sceneLoading.AddCallback(
      [](const std::string& name) { Journal().push_back("loading " + name); });
  Journal().clear();
  engine->LoadScene("B");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"old.OnDestroy", "loading B", "new.Awake"}));
}

}  // namespace
}  // namespace sw::test

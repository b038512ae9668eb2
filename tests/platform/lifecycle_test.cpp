/*
 * Checks when component hooks run, when destruction and scene loads take effect, and what a copied
 * object carries over. Test components write their hooks to the shared Journal or to static
 * members, so the record can still be read after the object is gone. A typical test loads a scene,
 * clears the journal, acts, runs frames and compares the whole list, which fixes the order of the
 * hooks as well as their number. Static counters last across engines and scenes and are set back
 * before they are used.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine_fixture.h"
#include "platform/core/game_object.h"

namespace sw::test {
namespace {

// Journals each hook under its id. FixedUpdate and Update are written just until the first Update
// has run, which keeps the expected lists short however many frames follow.
class Probe : public ComponentT<Probe> {
 public:
  std::string id = "p";
  int updates = 0;
  void Awake() override { Journal().push_back(id + ".Awake"); }
  void OnEnable() override { Journal().push_back(id + ".OnEnable"); }
  void Start() override { Journal().push_back(id + ".Start"); }
  void FixedUpdate() override {
    // The test is on updates, not on earlier steps, so a first frame holding several steps would
    // journal this line once for each of them.
    if (updates == 0) Journal().push_back(id + ".FixedUpdate");
  }
  void Update() override {
    if (updates++ == 0) Journal().push_back(id + ".Update");
  }
  void OnDisable() override { Journal().push_back(id + ".OnDisable"); }
  void OnDestroy() override { Journal().push_back(id + ".OnDestroy"); }
};

using Lifecycle = EngineTest;

TEST_F(Lifecycle, InstantiateAwakesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
  GameObject* tmpl = nullptr;
  Scene& s = Load([&](Scene& sc) {
    tmpl = sc.CreateTemplate("Shot");
    tmpl->AddComponent<Probe>()->id = "t";
  });
  // Clearing here drops anything journaled while the scene was built, so the lists below hold the
  // copy's hooks alone.
  Journal().clear();
  GameObject* copy = s.Instantiate(tmpl, Vec3{1, 2}, 0);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
  EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 0}));
  // A frame with a physics step: Start comes before the first FixedUpdate.
  Frames(1, 0.02f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"t.Awake", "t.OnEnable", "t.Start",
                                                 "t.FixedUpdate", "t.Update"}));
  // The template itself never ran a hook: only one instance journaled.
  EXPECT_EQ(tmpl->GetComponent<Probe>()->updates, 0);
}

TEST_F(Lifecycle, StartRunsBeforeUpdateWhenNoStepRuns) {
  Scene& s = Load();
  // With time standing still no physics step comes, so Start has to be run ahead of Update without
  // a FixedUpdate before it.
  Time::SetTimeScale(0);
  Journal().clear();
  // On a live object Awake and OnEnable run inside AddComponent, before the id is set.
  s.CreateObject("a")->AddComponent<Probe>()->id = "a";
  Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrameAndEmptiesRefs) {
  Scene& s = Load();
  GameObject* parent = s.CreateObject("parent");
  GameObject* child = parent->CreateChild("child");
  parent->AddComponent<Probe>()->id = "parent";
  child->AddComponent<Probe>()->id = "child";
  Ref<GameObject> parent_ref(parent), child_ref(child);
  // A reference to a component has to empty along with the object that holds it, so one is watched
  // next to the two object references.
  Ref<Probe> probe_ref(child->GetComponent<Probe>());
  Frames(1);
  Journal().clear();
  s.Destroy(parent);
  EXPECT_TRUE(parent_ref);  // still there until the frame ends
  EXPECT_TRUE(Journal().empty());
  Frames(1);
  EXPECT_FALSE(parent_ref);
  EXPECT_FALSE(child_ref);
  EXPECT_FALSE(probe_ref);
  // Both objects are disabled before either is destroyed, parent first in each round, so a child's
  // OnDestroy comes after its parent's.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"parent.OnDisable", "child.OnDisable",
                                                 "parent.OnDestroy", "child.OnDestroy"}));
  EXPECT_EQ(s.Find("parent"), nullptr);
}

// Counts its physics steps; it gives itself half a second, from its Start or from a step.
struct Timed : ComponentT<Timed> {
  // Static because the count is read after the object that made it is gone; each run sets it back
  // to zero.
  static inline int steps = 0;
  bool from_start = true;
  void Start() override {
    if (from_start) scene()->Destroy(gameObject(), 0.5f);
  }
  void FixedUpdate() override {
    // Asked for in the first step, before that step is counted. The step therefore belongs to the
    // 25, the same total as when Start asks just ahead of it.
    if (!from_start && steps == 0) scene()->Destroy(gameObject(), 0.5f);
    ++steps;
  }
};

// Game time is counted in physics steps: half a second is 25 of them at any frame length.
TEST_F(Lifecycle, DelayedDestroyLastsItsTimeInStepsAtAnyFrameRate) {
  for (bool from_start : {true, false})
    for (float dt : {1 / 144.0f, 1 / 60.0f, 0.02f, 0.04f, 1 / 30.0f, 0.1f}) {
      Time::Reset();
      // A new engine after the clock's reset keeps part of a frame left over from one frame length
      // out of the next run.
      engine = std::make_unique<Engine>();
      Scene& s = Load();
      Timed::steps = 0;
      GameObject* g = s.CreateObject("a");
      g->AddComponent<Timed>()->from_start = from_start;
      Ref<GameObject> obj(g);
      // The limit ends the loop if the object doesn't go. Even at 144 frames a second, 200 frames
      // are about 1.4 seconds, well past the half second expected.
      for (int i = 0; i < 200 && obj; ++i) Frames(1, dt);
      EXPECT_FALSE(obj);
      EXPECT_EQ(Timed::steps, 25) << "frame time " << dt << (from_start ? " from Start" : "");
    }
}

TEST_F(Lifecycle, SetActiveTogglesEnableAndDefersAwakeOfHiddenObjects) {
  Scene& s = Load();
  GameObject* tmpl = s.CreateTemplate("hidden");
  // The template is hidden before it is copied, so the copy starts out inactive and its Awake has
  // to wait for SetActive(true).
  tmpl->SetActive(false);
  tmpl->AddComponent<Probe>()->id = "h";
  Journal().clear();
  GameObject* copy = s.Instantiate(tmpl, Vec3{}, 0);
  EXPECT_TRUE(Journal().empty());  // inactive copies wake when first shown
  copy->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
  copy->SetActive(false);
  EXPECT_EQ(Journal().back(), "h.OnDisable");
}

// activeInHierarchy is kept rather than walked: it must follow every change of a flag above
// an object and every move of the object to another parent.
bool WalkedActive(const GameObject* g) {
  // The plain answer the kept flag is measured against: one inactive object on the way up to the
  // root makes the whole branch below it inactive. A null object counts as active, which is how
  // the walk ends above a root.
  for (; g; g = g->parent())
    if (!g->activeSelf()) return false;
  return true;
}

// Records, as it goes, whether the object saw itself active through the kept and the walked
// answer.
struct ActiveWitness : ComponentT<ActiveWitness> {
  // Each pair holds the kept answer, then the walked one. The list is static because it is read
  // after the witness has been destroyed.
  static inline std::vector<std::pair<bool, bool>> seen;
  void OnDisable() override {
    seen.emplace_back(gameObject()->activeInHierarchy(), WalkedActive(gameObject()));
  }
  void OnDestroy() override {
    seen.emplace_back(gameObject()->activeInHierarchy(), WalkedActive(gameObject()));
  }
};

TEST_F(Lifecycle, ActiveInHierarchyFollowsParentsFlagsAndReparenting) {
  Scene& s = Load();
  GameObject* root = s.CreateObject("root");
  GameObject* mid = root->CreateChild("mid");
  GameObject* leaf = mid->CreateChild("leaf");
  GameObject* other = s.CreateObject("other");
  GameObject* tmpl = s.CreateTemplate("t");
  tmpl->CreateChild("t_child")->CreateChild("t_leaf");
  // Later cases add the objects they make to this list, and check goes through it afresh after
  // every step, so new objects are also tested against the changes that follow.
  std::vector<GameObject*> all{root, mid, leaf, other};
  auto check = [&](const std::string& step) {
    for (GameObject* g : all)
      EXPECT_EQ(g->activeInHierarchy(), WalkedActive(g)) << step << ": " << g->name;
  };
  struct Case {
    const char* step;
    std::function<void()> act;
  };
  // The cases build on each other and their order matters: each starts from the tree the one
  // before it left. For example, leaf can be made a root out of a hidden parent because the case
  // before hid other.
  const Case cases[] = {
      {"root hidden", [&] { root->SetActive(false); }},
      {"leaf hidden under hidden root", [&] { leaf->SetActive(false); }},
      {"root shown, leaf still hidden", [&] { root->SetActive(true); }},
      {"leaf shown", [&] { leaf->SetActive(true); }},
      {"mid hidden", [&] { mid->SetActive(false); }},
      {"leaf moved to a shown parent", [&] { leaf->transform().SetParent(&other->transform()); }},
      {"other hidden with leaf under it", [&] { other->SetActive(false); }},
      {"leaf made a root", [&] { leaf->transform().SetParent(nullptr); }},
      {"mid moved under hidden other",
       [&] {
         // mid was hidden by an earlier case. Showing it first means that under other it is
         // inactive through its new parent alone, so showing other must bring it back.
         mid->SetActive(true);
         mid->transform().SetParent(&other->transform(), false);
       }},
      {"other shown", [&] { other->SetActive(true); }},
      {"a child made under a hidden object",
       [&] {
         // other is shown by now, so it is mid's own flag that the new child must take into
         // account when it is made.
         mid->SetActive(false);
         all.push_back(mid->CreateChild("late"));
       }},
      {"a copy placed under a hidden object",
       [&] {
         GameObject* copy = s.Instantiate(tmpl, mid);
         all.push_back(copy);
         all.push_back(copy->transform().GetChild(0)->gameObject());
         all.push_back(copy->transform().GetChild(0)->GetChild(0)->gameObject());
       }},
      {"a copy of a hidden template",
       [&] {
         // Hides the template's child but not the template. In the copy the root is active, its
         // child is inactive by its own flag and the leaf below is inactive through that child.
         tmpl->transform().GetChild(0)->gameObject()->SetActive(false);
         GameObject* copy = s.Instantiate(tmpl, Vec3{}, 0);
         all.push_back(copy);
         all.push_back(copy->transform().GetChild(0)->gameObject());
         all.push_back(copy->transform().GetChild(0)->GetChild(0)->gameObject());
       }},
      {"mid shown again", [&] { mid->SetActive(true); }},
  };
  check("start");
  for (const Case& c : cases) {
    c.act();
    check(c.step);
  }
  EXPECT_FALSE(all.back()->activeInHierarchy());  // under the template's hidden child
  // The list ends with the three objects of the last copy, so the fourth from the end is the leaf
  // of the copy placed under mid, active again now that mid is shown.
  EXPECT_TRUE(all[all.size() - 4]->activeInHierarchy());
}

TEST_F(Lifecycle, ActiveInHierarchyHoldsThroughHidingAndDestruction) {
  Scene& s = Load();
  GameObject* root = s.CreateObject("root");
  GameObject* mid = root->CreateChild("mid");
  GameObject* leaf = mid->CreateChild("leaf");
  leaf->AddComponent<ActiveWitness>();
  ActiveWitness::seen.clear();
  // Hiding a parent: the leaf already reads inactive in its OnDisable.
  root->SetActive(false);
  root->SetActive(true);
  // Destroying the middle: the leaf hears of it while still under its parents.
  s.Destroy(mid);
  Frames(1);
  // The first pair comes from hiding root. The other two are the OnDisable and OnDestroy of the
  // destruction, where both answers are still true: destroying mid doesn't clear the flags before
  // the hooks run.
  EXPECT_EQ(ActiveWitness::seen,
            (std::vector<std::pair<bool, bool>>{{false, false}, {true, true}, {true, true}}));
  EXPECT_TRUE(root->activeInHierarchy());
  EXPECT_EQ(root->transform().childCount(), 0);
}

TEST_F(Lifecycle, InstantiateOfLiveObjectCopiesFieldsAndChildren) {
  Scene& s = Load();
  GameObject* a = s.CreateObject("enemy");
  a->SetTag("Enemy");
  a->AddComponent<Probe>()->id = "orig";
  a->CreateChild("eye")->transform().SetLocalPosition({0.5f, 0});
  Frames(1);
  // Changed after a frame has run, so the copy shows whether fields are taken from the object as
  // it is now rather than as it was made.
  a->GetComponent<Probe>()->id = "changed";
  GameObject* b = s.Instantiate(a, Vec3{3, 0}, 90);
  EXPECT_EQ(b->tag(), "Enemy");
  EXPECT_EQ(b->GetComponent<Probe>()->id, "changed");
  // The original had one Update behind it and the copy takes that count along.
  EXPECT_EQ(b->GetComponent<Probe>()->updates, 1);  // fields copied, hooks fresh
  ASSERT_EQ(b->transform().childCount(), 1);
  // The eye sits 0.5 to the right of its parent. Turned by 90 degrees that becomes 0.5 upwards,
  // and with the parent at (3, 0) it ends at (3, 0.5).
  Vec3 eye = b->transform().GetChild(0)->position();
  EXPECT_NEAR(eye.x, 3.0f, 1e-5);
  EXPECT_NEAR(eye.y, 0.5f, 1e-5);  // rotated 90 degrees with its parent
  EXPECT_EQ(s.FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{a, b}));
}

// The copy becomes part of the tree being copied, so the tree has to be taken as it stood before;
// following the children as they grow would copy the copy too.
TEST_F(Lifecycle, CopyPutInsideTheTreeItCopiesHoldsTheTreeAsItWas) {
  Scene& s = Load();
  GameObject* a = s.CreateObject("a");
  GameObject* c = a->CreateChild("c");
  // Under the original itself, and under one of its own children.
  GameObject* under_a = s.Instantiate(a, a);
  GameObject* under_c = s.Instantiate(a, c);
  ASSERT_EQ(under_a->transform().childCount(), 1);
  EXPECT_EQ(under_a->transform().GetChild(0)->gameObject()->name, "c");
  EXPECT_EQ(under_a->transform().GetChild(0)->childCount(), 0);
  // The second copy is of a as it was then: c (without the copy now under it) and the first copy.
  ASSERT_EQ(under_c->transform().childCount(), 2);
  EXPECT_EQ(under_c->transform().GetChild(0)->childCount(), 0);
  EXPECT_EQ(under_c->transform().GetChild(1)->childCount(), 1);
  // Two objects at first, two more in the first copy, and four in the second, which takes a, c and
  // the first copy with its own c.
  EXPECT_EQ(s.objectCount(), 8u);
}

struct Eye : ComponentT<Eye> {};
// Holds references to its own object, to a child, to a component on that child and to something
// outside, alone and in a list, so each way of remapping is covered.
struct Wired : ComponentT<Wired> {
  Ref<GameObject> self, child, outside;
  Ref<Eye> eye;
  std::vector<Ref<GameObject>> list;
};

TEST_F(Lifecycle, CopiesReferToTheirOwnPartsAndKeepOutsideReferences) {
  Scene& s = Load();
  GameObject* outside = s.CreateObject("world");
  GameObject* tmpl = s.CreateTemplate("card");
  GameObject* icon = tmpl->CreateChild("icon");
  Eye* eye = icon->AddComponent<Eye>();
  auto* w = tmpl->AddComponent<Wired>();
  w->self = tmpl;
  w->child = icon;
  w->outside = outside;
  w->eye = eye;
  w->list = {icon, outside, tmpl};

  // The second original is itself a live copy of the template, so references that were already
  // remapped once have to be remapped again to the new copy's parts.
  for (GameObject* original : {tmpl, s.Instantiate(tmpl, Vec3{}, 0)}) {
    GameObject* copy = s.Instantiate(original, Vec3{}, 0);
    auto* cw = copy->GetComponent<Wired>();
    GameObject* copy_icon = copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(cw->self.get(), copy);
    EXPECT_EQ(cw->child.get(), copy_icon);
    EXPECT_EQ(cw->eye.get(), copy_icon->GetComponent<Eye>());
    EXPECT_EQ(cw->outside.get(), outside);
    ASSERT_EQ(cw->list.size(), 3u);
    EXPECT_EQ(cw->list[0].get(), copy_icon);
    EXPECT_EQ(cw->list[1].get(), outside);
    EXPECT_EQ(cw->list[2].get(), copy);
  }
  // Remapping must write to the copy's fields; the template's own reference still names its own
  // icon after all the copies.
  EXPECT_EQ(w->child.get(), icon);  // the original is untouched
}

class Relauncher : public ComponentT<Relauncher> {
 public:
  // Belongs to the class, not to an object or scene, so a scene load must leave it alone; here it
  // counts the players destroyed so far.
  static inline int class_wide = 0;
  void OnDestroy() override { ++class_wide; }
};

TEST_F(Lifecycle, LoadSceneDestroysObjectsAndKeepsClassWideState) {
  Relauncher::class_wide = 0;
  engine->RegisterScene("Game",
                        [](Scene& s) { s.CreateObject("Player")->AddComponent<Relauncher>(); });
  engine->LoadScene("Game");
  Ref<GameObject> old_player(engine->scene()->Find("Player"));
  ASSERT_TRUE(old_player);
  Frames(1);
  engine->LoadScene("Game");  // outside a frame: at once
  EXPECT_FALSE(old_player);
  EXPECT_EQ(Relauncher::class_wide, 1);
  EXPECT_NE(engine->scene()->Find("Player"), nullptr);

  // Asked for during a frame, the change waits for the frame's end.
  struct Loader : ComponentT<Loader> {
    // Asks from inside Update, while the scene's objects are being gone through. The loader goes
    // with the old scene and Game doesn't make another, so this loads once.
    void Update() override { engine()->LoadScene("Game"); }
  };
  engine->scene()->CreateObject("loader")->AddComponent<Loader>();
  Ref<GameObject> second(engine->scene()->Find("Player"));
  Frames(1);
  EXPECT_FALSE(second);
  // One player was destroyed by the load outside a frame and one by the load at this frame's end.
  EXPECT_EQ(Relauncher::class_wide, 2);
}

TEST_F(Lifecycle, RefOfDestroyedComponentIsEmptyEvenWhenSlotIsReused) {
  Scene& s = Load();
  Ref<GameObject> first(s.CreateObject("a"));
  s.Destroy(first.get());
  Frames(1);
  GameObject* second = s.CreateObject("b");  // may take the freed slot
  // If the new object did take the freed slot, a reference that compared the slot alone would now
  // point at b; it has to tell the two objects apart.
  EXPECT_FALSE(first);
  EXPECT_TRUE(Ref<GameObject>(second));
}

}  // namespace
}  // namespace sw::test

// The scene's lookups by tag and by component type against a plain scan of every object, through
// random sequences of adding, removing, re-tagging, showing, hiding, copying and destroying,
// between frames, inside a frame while the scene iterates, and across a scene load.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/game_object.h"

namespace sw::test {
namespace {

struct Mark : ComponentT<Mark> {};
struct Ring : ComponentT<Ring, Mark> {};  // a Mark too
struct Other : ComponentT<Other> {};

const std::vector<std::string> kTags = {"A", "B", "Untagged"};

// What the lookups answered before they were indexed: every object, in creation order.
std::vector<GameObject*> ScanWithTag(const Scene& s, const std::string& tag) {
  std::vector<GameObject*> out;
  for (auto& o : s.objects())
    if (o->tag() == tag && !o->isDestroying() && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}
template <class T>
std::vector<T*> ScanOfType(const Scene& s) {
  std::vector<T*> out;
  for (auto& o : s.objects())
    if (!o->isDestroying() && o->activeInHierarchy())
      for (T* t : o->GetComponents<T>()) out.push_back(t);
  return out;
}

// Each mismatch as a line, so a failure says which lookup went wrong and where.
void Compare(const Scene& s, const std::string& where, std::vector<std::string>& faults) {
  for (const std::string& tag : kTags) {
    auto expected = ScanWithTag(s, tag);
    if (s.FindGameObjectsWithTag(tag) != expected) faults.push_back(where + ": objects " + tag);
    if (s.FindWithTag(tag) != (expected.empty() ? nullptr : expected.front()))
      faults.push_back(where + ": first " + tag);
  }
  if (s.FindObjectsOfType<Mark>() != ScanOfType<Mark>(s)) faults.push_back(where + ": Mark");
  if (s.FindObjectsOfType<Ring>() != ScanOfType<Ring>(s)) faults.push_back(where + ": Ring");
  auto others = ScanOfType<Other>(s);
  if (s.FindObjectOfType<Other>() != (others.empty() ? nullptr : others.front()))
    faults.push_back(where + ": first Other");
}

// Random changes to a scene, from one seed.
class Churn {
 public:
  Churn(Scene& scene, GameObject* tmpl, unsigned seed) : s_(scene), tmpl_(tmpl), rng_(seed) {}

  void Step() {
    switch (Pick(10)) {
      case 0: {
        GameObject* parent = Pick(3) == 0 ? AnyObject() : nullptr;
        GameObject* g = s_.CreateObject("o", parent);
        g->SetTag(kTags[Pick(kTags.size())]);
        break;
      }
      case 1:
        s_.Instantiate(Pick(2) ? tmpl_ : AnyObject(), Vec3{}, 0,
                       Pick(4) == 0 ? AnyObject() : nullptr);
        break;
      case 2:
      case 3:
        if (GameObject* g = AnyObject()) {
          const int kind = Pick(3);
          if (kind == 0) g->AddComponent<Mark>();
          if (kind == 1) g->AddComponent<Ring>();
          if (kind == 2) g->AddComponent<Other>();
        }
        break;
      case 4:
        if (GameObject* g = AnyObject(); g && !g->components().empty())
          s_.Destroy(g->components()[Pick(g->components().size())].get());
        break;
      case 5:
        if (GameObject* g = AnyObject()) g->SetTag(kTags[Pick(kTags.size())]);
        break;
      case 6:
      case 7:
        if (GameObject* g = AnyObject()) g->SetActive(!g->activeSelf());
        break;
      case 8:
        if (GameObject* g = AnyObject()) s_.Destroy(g, Pick(2) ? 0.0f : 0.03f);
        break;
      case 9:
        if (GameObject* g = AnyObject()) s_.DontDestroyOnLoad(g);
        break;
    }
  }

 private:
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  // Any object of the scene, destroyed ones (still listed until the frame ends) included.
  GameObject* AnyObject() {
    if (s_.objects().empty()) return nullptr;
    return s_.objects()[Pick(s_.objects().size())].get();
  }
  Scene& s_;
  GameObject* tmpl_;
  std::mt19937 rng_;
};

// Churns the scene from inside Update, checking the lookups after each change. Copies of the
// driver (the churn copies objects at random) stay still: only the one the test made runs.
struct ChurnInUpdate : ComponentT<ChurnInUpdate> {
  static inline const ChurnInUpdate* running = nullptr;
  Churn* churn = nullptr;
  std::vector<std::string>* faults = nullptr;
  void Update() override {
    if (this != running) return;
    for (int i = 0; i < 20; ++i) {
      churn->Step();
      Compare(*scene(), "in a frame", *faults);
    }
  }
};

using SceneIndexTest = EngineTest;

TEST_F(SceneIndexTest, LookupsAgreeWithAScanThroughRandomChanges) {
  for (unsigned seed : {1u, 2u, 3u}) {
    GameObject* tmpl = nullptr;
    const auto build = [&](Scene& sc) {
      tmpl = sc.CreateTemplate("copied");
      tmpl->SetTag("A");
      tmpl->AddComponent<Ring>();
      tmpl->CreateChild("child")->AddComponent<Other>();
      // Looked up while the scene is built: the lists exist before most objects do.
      sc.FindObjectsOfType<Mark>();
    };
    Scene* s = &Load(build, "Churned" + std::to_string(seed));
    std::vector<std::string> faults;
    size_t most_marks = 0, most_tagged = 0;
    auto churn = std::make_unique<Churn>(*s, tmpl, seed);
    for (int round = 0; round < 12; ++round) {
      for (int i = 0; i < 25; ++i) {
        churn->Step();
        Compare(*s, "between frames", faults);
      }
      Ref<ChurnInUpdate> driver(s->CreateObject("driver")->AddComponent<ChurnInUpdate>());
      driver->churn = churn.get();
      driver->faults = &faults;
      ChurnInUpdate::running = driver.get();
      Frames(2);
      ChurnInUpdate::running = nullptr;
      Compare(*s, "after frames", faults);
      most_marks = std::max(most_marks, s->FindObjectsOfType<Mark>().size());
      most_tagged = std::max(most_tagged, s->FindGameObjectsWithTag("A").size());
      if (driver) s->Destroy(driver->gameObject());  // before a load can carry it along
      if (round == 6) {
        // Kept trees move to the next scene and join its lookups.
        engine->LoadScene("Churned" + std::to_string(seed));
        s = engine->scene();
        churn = std::make_unique<Churn>(*s, tmpl, seed + 100);
        Compare(*s, "after a load", faults);
      }
    }
    EXPECT_EQ(faults, std::vector<std::string>{}) << "seed " << seed;
    // The lists compared were not trivially short.
    EXPECT_GE(most_marks, 5u) << "seed " << seed;
    EXPECT_GE(most_tagged, 5u) << "seed " << seed;
  }
}

TEST_F(SceneIndexTest, OlderObjectsKeepTheirPlaceWhenTheyComeBack) {
  Scene& s = Load();
  GameObject* first = s.CreateObject("first");
  GameObject* second = s.CreateObject("second");
  GameObject* third = s.CreateObject("third");
  for (GameObject* g : {first, second, third}) g->SetTag("Enemy");
  Mark* late = first->AddComponent<Mark>();
  Ring* early = second->AddComponent<Ring>();
  Mark* also_first = first->AddComponent<Mark>();
  // By creation order of the objects, then the order each holds its components in.
  EXPECT_EQ(s.FindObjectsOfType<Mark>(), (std::vector<Mark*>{late, also_first, early}));

  first->SetTag("Untagged");
  first->SetTag("Enemy");
  second->SetActive(false);
  EXPECT_EQ(s.FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{first, third}));
  second->SetActive(true);
  EXPECT_EQ(s.FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{first, second, third}));
  EXPECT_EQ(s.FindWithTag("Enemy"), first);

  // Leaving play is at once; the objects still exist until the frame ends.
  s.Destroy(first);
  EXPECT_EQ(s.FindWithTag("Enemy"), second);
  EXPECT_EQ(s.FindObjectsOfType<Mark>(), (std::vector<Mark*>{early}));
  // A destroyed component stays listed until the end of the frame, as it stays on its object.
  s.Destroy(early);
  EXPECT_EQ(s.FindObjectOfType<Ring>(), early);
  Frames(1);
  EXPECT_EQ(s.FindObjectOfType<Mark>(), nullptr);
  EXPECT_EQ(s.FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{second, third}));
  EXPECT_TRUE(s.FindGameObjectsWithTag("never used").empty());
}

}  // namespace
}  // namespace sw::test

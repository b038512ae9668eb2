/*
 * Checks which object NearestEnemy() picks from a scene filled from a table of candidates,
 * measured from the origin. The test creates them in table order and keeps their pointers, so the
 * expected index leads back to an object.
 */
#include "gameplay/nearest_enemy.h"

#include <vector>

#include "gameplay_fixture.h"

namespace sw::test {
namespace {

struct Candidate {
  Vec3 at;
  const char* tag = "Enemy";
  bool shown = true;
  bool destroyed = false;
};
struct NearestCase {
  const char* what;
  std::vector<Candidate> candidates;
  int expected;  // index into candidates; -1 for none
};

class NearestEnemyTest : public GameplayTest, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NearestEnemyTest, PicksTheNearestEnemyInPlay) {
  const NearestCase& c = GetParam();
  std::vector<GameObject*> made;
  Scene& s = Load([](Scene&) {});
  for (const Candidate& k : c.candidates) {
    GameObject* g = s.CreateObject("candidate");
    g->SetTag(k.tag);
    g->transform().SetPosition(k.at);
    g->SetActive(k.shown);
    // A destroyed candidate still gets its place in made, so the table's indices stay right; no
    // frame runs before the search.
    if (k.destroyed) s.Destroy(g);
    made.push_back(g);
  }
  GameObject* expected = c.expected < 0 ? nullptr : made[static_cast<size_t>(c.expected)];
  EXPECT_EQ(gameplay::NearestEnemy(&s, Vec3{0, 0, 0}), expected) << c.what;
}

// Distances of 3, 1.5 and about 2.83 make index 1 the nearest of three. In the depth case (1, 0,
// 3) is about 3.16 away, so the one at 2 wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestEnemyTest,
    ::testing::Values(
        NearestCase{"none", {}, -1},
        NearestCase{"nearest of three", {{{3, 0, 0}}, {{0, -1.5f, 0}}, {{-2, 2, 0}}}, 1},
        NearestCase{"a tie goes to the first made", {{{0, 2, 0}}, {{2, 0, 0}}, {{-2, 0, 0}}}, 0},
        NearestCase{"depth counts", {{{1, 0, 3}}, {{2, 0, 0}}}, 1},
        NearestCase{"only enemies", {{{0.5f, 0, 0}, "Player"}, {{4, 0, 0}}}, 1},
        NearestCase{"hidden and destroyed ones are out of play",
                    {{{0.5f, 0, 0}, "Enemy", false}, {{1, 0, 0}, "Enemy", true, true}, {{4, 0, 0}}},
                    2}));

TEST(NearestEnemyNoScene, IsNone) {
  EXPECT_EQ(gameplay::NearestEnemy(nullptr, Vec3{}), nullptr);
}

}  // namespace
}  // namespace sw::test

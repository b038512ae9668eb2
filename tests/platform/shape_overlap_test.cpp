#include "platform/physics/shape_overlap.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace sw::test {
namespace {

b2Transform Pose(float x, float y, float degrees) {
  return b2Transform(b2Vec2(x, y), b2Rot(degrees * 3.14159265f / 180.0f));
}

// The fast circle-against-box answer must be the general test's, in either order of the shapes.
void ExpectSameAsGeneral(const b2CircleShape& circle, const b2Transform& xc,
                         const b2PolygonShape& box, const b2Transform& xb, const char* what) {
  const bool general = b2TestOverlap(&circle, 0, &box, 0, xc, xb);
  EXPECT_EQ(TestOverlap(&circle, xc, &box, xb), general) << what;
  EXPECT_EQ(TestOverlap(&box, xb, &circle, xc), b2TestOverlap(&box, 0, &circle, 0, xb, xc)) << what;
  EXPECT_EQ(CirclePolygonOverlap(circle, xc, box, xb), general) << what;
}

TEST(ShapeOverlap, CircleAgainstBoxAnswersAsTheGeneralTest) {
  b2PolygonShape box;
  box.SetAsBox(1.0f, 0.5f, b2Vec2(0.2f, -0.1f), 0.3f);  // off centre and turned in its frame
  b2CircleShape circle;
  circle.m_radius = 0.08f;
  circle.m_p.Set(0.01f, 0.02f);
  const b2Transform xb = Pose(3.0f, -2.0f, 25.0f);
  const float reach = box.m_radius + circle.m_radius;
  // The box's corner and face in world space, to place the circle by them.
  const b2Vec2 corner = b2Mul(xb, box.m_vertices[0]);
  const b2Vec2 mid = b2Mul(xb, 0.5f * (box.m_vertices[1] + box.m_vertices[2]));
  const b2Vec2 out = b2Mul(xb.q, box.m_normals[1]);
  struct Case {
    const char* what;
    b2Vec2 centre;  // where the circle's own centre goes
  };
  const Case cases[] = {
      {"deep inside", xb.p},
      {"on the face", mid},
      {"just inside reach of the face", mid + (reach * 0.999f) * out},
      {"just past reach of the face", mid + (reach * 1.001f) * out},
      {"at reach of the face", mid + reach * out},
      {"far away", xb.p + b2Vec2(10, 10)},
      {"by the corner, inside", corner + b2Vec2(0.01f, 0.01f)},
      {"outside the corner", corner - (reach * 2) * b2Vec2(0.7071f, 0.7071f)},
  };
  for (const Case& c : cases) {
    const b2Transform xc(c.centre - b2Mul(b2Rot(0.4f), circle.m_p), b2Rot(0.4f));
    ExpectSameAsGeneral(circle, xc, box, xb, c.what);
  }
  // The two cases either side of the face's reach really fall on either side.
  EXPECT_TRUE(TestOverlap(&circle, b2Transform(mid + (reach * 0.9f) * out - circle.m_p, b2Rot(0)),
                          &box, xb));
  EXPECT_FALSE(TestOverlap(&circle, b2Transform(mid + (reach * 1.1f) * out - circle.m_p, b2Rot(0)),
                           &box, xb));
}

TEST(ShapeOverlap, CircleAgainstBoxMatchesTheGeneralTestAllRound) {
  // A fixed walk of placements round and through boxes of several sizes, thick near their
  // edges where the answer turns.
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  int overlaps = 0, apart = 0;
  for (int i = 0; i < 20000; ++i) {
    b2PolygonShape box;
    box.SetAsBox(0.005f + next() * 2, 0.005f + next() * 2);
    b2CircleShape circle;
    circle.m_radius = 0.005f + next() * 0.5f;
    const b2Transform xb = Pose(next() * 40 - 20, next() * 40 - 20, next() * 360);
    // Out from a point of the box's edge, by about the reach.
    const int edge = static_cast<int>(next() * 4) % 4;
    const b2Vec2 a = box.m_vertices[edge], b = box.m_vertices[(edge + 1) % 4];
    const b2Vec2 on = a + next() * (b - a);
    const float angle = next() * 6.2831853f;
    const float dist = (box.m_radius + circle.m_radius) * (0.9f + next() * 0.2f);
    const b2Vec2 centre = b2Mul(xb, on + dist * b2Vec2(std::cos(angle), std::sin(angle)));
    const b2Transform xc(centre, b2Rot(0));
    const bool general = b2TestOverlap(&circle, 0, &box, 0, xc, xb);
    ASSERT_EQ(TestOverlap(&circle, xc, &box, xb), general) << "placement " << i;
    ASSERT_EQ(TestOverlap(&box, xb, &circle, xc), b2TestOverlap(&box, 0, &circle, 0, xb, xc))
        << "placement " << i;
    (general ? overlaps : apart)++;
  }
  // The walk straddles the edge: both answers come up often.
  EXPECT_GT(overlaps, 1000);
  EXPECT_GT(apart, 1000);
}

TEST(ShapeOverlap, OtherPairsGoToTheGeneralTest) {
  b2PolygonShape a, b;
  a.SetAsBox(0.5f, 0.5f);
  b.SetAsBox(0.5f, 0.5f);
  b2CircleShape c, d;
  c.m_radius = d.m_radius = 0.5f;
  for (float x : {0.5f, 0.99f, 1.0f, 1.03f, 1.5f}) {
    const b2Transform xa = Pose(0, 0, 0), xb = Pose(x, 0.3f, 10);
    EXPECT_EQ(TestOverlap(&a, xa, &b, xb), b2TestOverlap(&a, 0, &b, 0, xa, xb)) << x;
    EXPECT_EQ(TestOverlap(&c, xa, &d, xb), b2TestOverlap(&c, 0, &d, 0, xa, xb)) << x;
  }
}

}  // namespace
}  // namespace sw::test

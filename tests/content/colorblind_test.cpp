// The colour-blind-safe shots: under simulated protanopia, deuteranopia and tritanopia (and
// normal sight) every mage shot must stay apart from every enemy shot in brightness and in
// shape, not only in colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/sprite_names.h"
#include "platform/render/sprite_bank.h"

namespace sw::content {
namespace {

const SpriteBank& Bank() {
  static SpriteBank bank = [] {
    SpriteBank b;
    b.Generate(nullptr);
    return b;
  }();
  return bank;
}

using Matrix = std::array<std::array<double, 3>, 3>;

struct Vision {
  const char* name;
  Matrix m;
};

// Colour vision deficiency at full severity, on linear RGB (Machado, Oliveira and Fernandes,
// 2009).
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

// Thresholds: the dimmest mage shot is at least this much lighter (CIE L*, 0 to 100) than the
// brightest enemy shot, and their solidity (area over convex hull area) differs by at least
// this much, for every pair.
constexpr double kMinLightnessGap = 30;
constexpr double kMinSolidityGap = 0.2;

std::vector<std::string> Safe(const std::vector<std::string>& usual) {
  std::vector<std::string> out;
  for (const std::string& u : usual) out.push_back(SafeShotSprite(u));
  return out;
}
const std::vector<std::string> kMageShots = Safe(MageShotNames());
const std::vector<std::string> kEnemyShots = Safe(EnemyShotNames());

double Linear(uint8_t c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Lightness(double y) {
  const double f = y > 216.0 / 24389 ? std::cbrt(y) : (24389.0 / 27 * y + 16) / 116;
  return 116 * f - 16;
}

bool Solid(const SpriteImage& img, int x, int y) {
  return img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] >= 128;
}

// Mean lightness of the sprite's solid pixels as seen with `v`.
double MeanLightness(const SpriteImage& img, const Vision& v) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (!Solid(img, x, y)) continue;
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      const double rgb[3] = {Linear(p[0]), Linear(p[1]), Linear(p[2])};
      double seen[3];
      for (int i = 0; i < 3; ++i)
        seen[i] =
            std::clamp(v.m[i][0] * rgb[0] + v.m[i][1] * rgb[1] + v.m[i][2] * rgb[2], 0.0, 1.0);
      sum += Lightness(0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2]);
      ++n;
    }
  return n ? sum / n : 0;
}

struct Point {
  double x, y;
};

double Cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Solid area over the area of its convex hull: 1 for a disc or an oval, far less for spikes.
double Solidity(const SpriteImage& img) {
  std::vector<Point> pts;
  int area = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (!Solid(img, x, y)) continue;
      ++area;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) pts.push_back({double(x + dx), double(y + dy)});
    }
  if (pts.size() < 3) return 0;
  std::sort(pts.begin(), pts.end(),
            [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  std::vector<Point> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k - 1);
  double twice = 0;
  for (size_t i = 0; i < hull.size(); ++i) {
    const Point a = hull[i], b = hull[(i + 1) % hull.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return area / (std::abs(twice) / 2);
}

const SpriteImage& Sprite(const std::string& name) {
  const SpriteImage* img = Bank().Get(name);
  EXPECT_NE(img, nullptr) << name;
  static const SpriteImage none;
  return img ? *img : none;
}

TEST(ColorBlindShots, MageAndEnemyShotsDifferInLightnessUnderEveryVision) {
  for (const Vision& v : kVisions) {
    double dimmest_mage = 100, brightest_enemy = 0;
    std::string which_mage, which_enemy;
    for (const std::string& m : kMageShots)
      if (const double l = MeanLightness(Sprite(m), v); l < dimmest_mage)
        dimmest_mage = l, which_mage = m;
    for (const std::string& e : kEnemyShots)
      if (const double l = MeanLightness(Sprite(e), v); l > brightest_enemy)
        brightest_enemy = l, which_enemy = e;
    EXPECT_GE(dimmest_mage - brightest_enemy, kMinLightnessGap)
        << v.name << ": " << which_mage << " L*=" << dimmest_mage << ", " << which_enemy
        << " L*=" << brightest_enemy;
    // Enemy shots stay visible on the night sky (L* about 5).
    EXPECT_GE(brightest_enemy, 25) << v.name;
  }
}

TEST(ColorBlindShots, MageShotsAreRoundAndEnemyShotsSpiked) {
  double least_mage = 1, most_enemy = 0;
  for (const std::string& m : kMageShots) least_mage = std::min(least_mage, Solidity(Sprite(m)));
  for (const std::string& e : kEnemyShots) most_enemy = std::max(most_enemy, Solidity(Sprite(e)));
  EXPECT_GE(least_mage - most_enemy, kMinSolidityGap)
      << "mage at least " << least_mage << ", enemy at most " << most_enemy;
}

TEST(ColorBlindShots, EverySafePictureHasTheCanvasOfItsUsualOne) {
  std::vector<std::string> all = kMageShots;
  all.insert(all.end(), kEnemyShots.begin(), kEnemyShots.end());
  for (const std::string& safe : all) {
    const std::string usual = safe.substr(0, safe.size() - 3);
    const SpriteImage* a = Bank().Get(usual);
    const SpriteImage* b = Bank().Get(safe);
    ASSERT_TRUE(a && b) << safe;
    // Same size: the shot's drawn size and its collider stay as they were.
    EXPECT_EQ(a->width, b->width) << safe;
    EXPECT_EQ(a->height, b->height) << safe;
    EXPECT_EQ(a->rotation_invariant, b->rotation_invariant) << safe;
  }
}

}  // namespace
}  // namespace sw::content

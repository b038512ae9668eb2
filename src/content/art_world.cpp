// The arena at night: a deep sky with stars and a large moon, far violet mountains with a castle,
// near hills, and the stone floor and floating platforms the mage stands on.
#include <cmath>
#include <vector>

#include "content/art.h"

namespace sw::content {

namespace {

void StoneBlock(Raster& r, float w, float h, float top_moss, uint32_t seed);

float Ridge(float x, float base, float amp, float seed) {
  return base -
         amp * (0.55f * std::sin(x * 0.0031f + seed) + 0.3f * std::sin(x * 0.0079f + seed * 2.1f) +
                0.15f * std::sin(x * 0.021f + seed * 3.7f));
}

void Sky(Raster& r) {
  float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
  r.FillRect({0, 0, w, h}, Paint::Linear({0, 0}, kNightTop, {0, h * 0.85f}, kNightLow));
  // A faint band of nebula across the upper sky.
  r.FillEllipse({w * 0.35f, h * 0.28f}, {w * 0.5f, h * 0.08f}, -8, Paint(Rgb(90, 60, 160, 0.12f)));
  r.FillEllipse({w * 0.6f, h * 0.22f}, {w * 0.3f, h * 0.05f}, -6, Paint(Rgb(60, 110, 190, 0.10f)));
  ArtRandom rnd(1234);
  for (int i = 0; i < 420; ++i) {
    Vec2 p{rnd.Range(0, w), rnd.Range(0, h * 0.7f)};
    float s = rnd.Range(0.6f, 1.9f);
    float a = rnd.Range(0.35f, 1.0f) * (1 - p.y / (h * 0.8f));
    r.FillCircle(p, s, Paint(Rgb(230, 236, 255, a)));
    if (s > 1.7f) r.Glow(p, s * 5, Rgb(200, 220, 255, a * 0.5f), 2);
  }
  // The moon with a halo and a few craters.
  Vec2 moon{w * 0.78f, h * 0.2f};
  r.Glow(moon, 300, Rgb(255, 236, 190, 0.28f), 2.2f);
  r.FillCircle(moon, 78, Paint::Radial(moon - Vec2{20, 20}, 100, kMoon, Rgb(230, 210, 170)));
  for (Vec3 c : {Vec3{-22, -10, 14}, Vec3{18, 20, 10}, Vec3{26, -26, 7}, Vec3{-8, 32, 8}})
    r.FillCircle(moon + Vec2{c.x, c.y}, c.z, Paint(Rgb(205, 186, 150, 0.6f)));
  // Far mountains, a castle on them, and the near hills.
  // A ridge's height depends on x alone: worked out once a column, not once a pixel.
  std::vector<float> ridge(static_cast<size_t>(r.width()));
  auto fill_ridge = [&](float base, float amp, float seed, Color top, Color bottom) {
    for (size_t x = 0; x < ridge.size(); ++x)
      ridge[x] = Ridge(static_cast<float>(x) + 0.5f, base, amp, seed);
    r.FillSdf(
        {0, base - amp - 4, w, h - (base - amp - 4)},
        [&](Vec2 q) { return ridge[static_cast<size_t>(q.x)] - q.y; },
        Paint::Linear({0, base - amp}, top, {0, h}, bottom));
  };
  fill_ridge(h * 0.62f, 110, 1.3f, Rgb(58, 44, 104), Rgb(34, 26, 70));
  float cx = w * 0.24f, cy = Ridge(cx, h * 0.62f, 110, 1.3f) + 6;
  Color castle = Rgb(30, 22, 60);
  r.FillRect({cx - 70, cy - 90, 140, 96}, Paint(castle));
  for (float tx : {-80.0f, -20.0f, 50.0f}) {
    r.FillRect({cx + tx, cy - 150, 30, 156}, Paint(castle));
    r.FillPolygon(
        std::vector<Vec2>{
            {cx + tx - 6, cy - 150}, {cx + tx + 15, cy - 196}, {cx + tx + 36, cy - 150}},
        Paint(castle));
    r.FillRect({cx + tx + 11, cy - 120, 8, 12}, Paint(Rgb(255, 200, 100, 0.9f)));
  }
  r.Glow({cx, cy - 100}, 120, Rgb(255, 180, 90, 0.08f), 2);
  fill_ridge(h * 0.78f, 70, 4.1f, Rgb(36, 30, 72), Rgb(20, 16, 44));
  fill_ridge(h * 0.9f, 40, 7.7f, Rgb(22, 20, 48), Rgb(12, 10, 28));
  // Fireflies over the hills.
  for (int i = 0; i < 40; ++i) {
    Vec2 p{rnd.Range(0, w), rnd.Range(h * 0.65f, h * 0.95f)};
    r.Glow(p, rnd.Range(6, 12), Rgb(200, 255, 150, 0.5f), 2);
  }
}

void Stone(Raster& r, float w, float h, float top_moss, uint32_t seed) {
  // Inset so the outline drawn afterwards stays inside the picture.
  Raster block(static_cast<int>(w) - 6, static_cast<int>(h) - 6);
  StoneBlock(block, w - 6, h - 6, top_moss, seed);
  r.Draw(block, 3, 3);
}

void StoneBlock(Raster& r, float w, float h, float top_moss, uint32_t seed) {
  r.FillRoundRect({0, 0, w, h}, 10,
                  Paint::Linear({0, 0}, kStoneLight, {0, h}, Shade(kStone, 0.6f)));
  ArtRandom rnd(seed);
  // Brick joints, staggered per row.
  float bh = 30;
  for (int row = 0; row * bh < h; ++row) {
    float y = top_moss + row * bh;
    r.FillRect({0, y, w, 2.5f}, Paint(Rgb(30, 26, 50, 0.6f)).With(RasterBlend::Atop));
    for (float x = (row % 2) * 40.0f; x < w; x += 80)
      r.FillRect({x, y, 2.5f, bh}, Paint(Rgb(30, 26, 50, 0.6f)).With(RasterBlend::Atop));
  }
  for (int i = 0; i < static_cast<int>(w / 6); ++i)
    r.FillCircle({rnd.Range(0, w), rnd.Range(top_moss, h)}, rnd.Range(1, 3),
                 Paint(Rgb(140, 134, 170, 0.25f)).With(RasterBlend::Atop));
  // Moss on top with hanging tufts.
  r.FillRoundRect(
      {0, 0, w, top_moss}, 8,
      Paint::Linear({0, 0}, Rgb(120, 210, 120), {0, top_moss}, kMoss).With(RasterBlend::Atop));
  for (float x = 8; x < w; x += rnd.Range(18, 40))
    r.FillEllipse({x, top_moss}, {rnd.Range(6, 12), rnd.Range(4, 10)}, 0,
                  Paint(kMoss).With(RasterBlend::Atop));
}

}  // namespace

void DrawWorld(SpriteBank& bank) {
  bank.AddInBands("background", 1920, 1080, Sky);
  bank.Add("floor", 1920, 162, [](Raster& r) {
    Stone(r, 1920, 162, 20, 5);
    r.Outline(2, kInk);
  });
  bank.Add("platform", 432, 64, [](Raster& r) {
    Stone(r, 432, 60, 14, 8);
    r.Outline(2, kInk);
  });
  bank.Add("platform_small", 216, 64, [](Raster& r) {
    Stone(r, 216, 60, 14, 11);
    r.Outline(2, kInk);
  });
  bank.Add("wall", 64, 1080, [](Raster& r) { StoneBlock(r, 64, 1080, 0, 13); });
}

}  // namespace sw::content

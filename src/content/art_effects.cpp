// Magic of both sides: the mage's shots are bright cores in cold or gold light; enemy shots are
// dark cores inside a jagged crimson ring with a pale hot rim that reads on the night sky, so
// the two never read alike. Then the summons, the orbs, the bomb and the particle dots.
#include <cmath>
#include <vector>

#include "content/art.h"

namespace sw::content {

namespace {

// A glowing orb of light: soft halo, bright rim, white-hot core.
void LightOrb(Raster& r, Vec2 c, float radius, Color col) {
  r.Glow(c, radius * 2.0f, col.WithAlpha(0.8f), 2.0f);
  r.FillCircle(c, radius, Paint::Radial(c, radius, kWhite, col).With(RasterBlend::Over));
  r.Glow(c, radius * 0.8f, kWhite, 1.5f);
}

void EnemyOrb(Raster& r, Vec2 c, float radius, Color col) {
  r.Glow(c, radius * 1.9f, col.WithAlpha(0.55f), 1.6f);
  // A bright rim round the spikes: the dark core alone is lost on the night sky.
  r.FillStar(c, 8, radius * 1.62f, radius * 1.14f, 0, Paint(kEnemyRim));
  r.FillStar(c, 8, radius * 1.35f, radius * 0.9f, 0, Paint(Shade(col, 0.9f)));
  r.FillCircle(c, radius, Paint::Radial(c, radius, Rgb(40, 0, 20), Shade(col, 0.7f)));
  r.FillCircle(c, radius * 0.4f, Paint(Rgb(255, 200, 220)));
}

void Bolt(Raster& r, int w, int h, uint32_t seed, Color col) {
  ArtRandom rnd(seed);
  std::vector<Vec2> pts;
  float x = w * 0.5f;
  for (float y = 12; y < h - 12; y += h / 9.0f) {
    pts.push_back({x, y});
    x = Clamp(w * 0.5f + rnd.Range(-w * 0.3f, w * 0.3f), 6.0f, w - 6.0f);
  }
  pts.push_back({w * 0.5f, h - 12.0f});
  for (size_t i = 1; i < pts.size(); ++i)
    r.FillCapsule(pts[i - 1], pts[i], 9, Paint(col.WithAlpha(0.35f)).With(RasterBlend::Add));
  for (size_t i = 1; i < pts.size(); ++i) r.FillCapsule(pts[i - 1], pts[i], 4, Paint(col));
  for (size_t i = 1; i < pts.size(); ++i) r.FillCapsule(pts[i - 1], pts[i], 1.6f, Paint(kWhite));
}

// Colour-blind-safe shots: the mage's are bright, smooth, round (or, for the needle, an
// oval) shapes; the enemies' are dim four-pointed spikes with a dark hole. Shape and brightness
// tell them apart without their colours.
void SafeLight(Raster& r, Vec2 c, float radius, Color rim) {
  r.Glow(c, radius * 1.5f, rim.WithAlpha(0.35f), 2.0f);
  r.FillCircle(c, radius, Paint::Radial(c, radius, kWhite, rim).With(RasterBlend::Over));
}

void SafeSpike(Raster& r, Vec2 c, float radius, Color body) {
  // The rim in the colour-blind look is pale yellow: bright on the sky, and the spikes and the
  // dark core still tell it from the mage's round lights.
  r.FillStar(c, 4, radius * 1.16f, radius * 0.48f, 45, Paint(kEnemyRimSafe));
  r.FillStar(c, 4, radius, radius * 0.36f, 45, Paint(Shade(body, 0.75f)));
  r.FillStar(c, 4, radius * 0.8f, radius * 0.3f, 45, Paint(body));
  r.FillCircle(c, radius * 0.22f, Paint(kInk));
}

// A vertical ray of souls' light: clear at both sides, brightest along the middle, with a white
// core.
void SoulRay(Raster& r) {
  const Color ray = Rgb(120, 240, 255, 0.8f), ray_edge = ray.WithAlpha(0);
  const Color core_edge = kWhite.WithAlpha(0);
  r.FillRect({0, 0, 96, 256}, Paint::Linear({0, 0}, ray_edge, {48, 0}, ray));
  r.FillRect({48, 0, 48, 256}, Paint::Linear({48, 0}, ray, {96, 0}, ray_edge));
  r.FillRect({38, 0, 20, 256}, Paint::Linear({38, 0}, core_edge, {48, 0}, kWhite));
  r.FillRect({48, 0, 10, 256}, Paint::Linear({48, 0}, kWhite, {58, 0}, core_edge));
}

// A horizontal segment of the staff's beam, repeated along its length.
void BeamSegment(Raster& r) {
  const Color edge = Rgb(60, 120, 255, 0), middle = Rgb(60, 160, 255, 0.9f);
  r.FillRect({0, 0, 256, 24}, Paint::Linear({0, 0}, edge, {0, 24}, middle));
  r.FillRect({0, 24, 256, 24}, Paint::Linear({0, 24}, middle, {0, 48}, edge));
  r.FillRect({0, 18, 256, 12}, Paint::Linear({0, 18}, kWhite.WithAlpha(0.2f), {0, 24}, kWhite));
}

}  // namespace

void DrawEffects(SpriteBank& bank) {
  auto round = [&](const char* name, int size, auto fn) {
    auto& s = bank.Add(name, size, size, fn);
    s.rotation_invariant = true;
    return &s;
  };
  // The mage's five shot kinds, the fragment and the friction disc.
  round("shot_normal", 64, [](Raster& r) { LightOrb(r, {32, 32}, 14, kMagic); });
  round("shot_homing", 64, [](Raster& r) {
    LightOrb(r, {32, 32}, 12, Rgb(110, 255, 140));
    r.FillArc({32, 32}, 19, 3.5f, 0, 120, Paint(Rgb(180, 255, 190)));
    r.FillArc({32, 32}, 19, 3.5f, 180, 300, Paint(Rgb(180, 255, 190)));
  });
  round("shot_triple", 48, [](Raster& r) { LightOrb(r, {24, 24}, 10, Rgb(255, 226, 80)); });
  round("shot_explosive", 72, [](Raster& r) {
    LightOrb(r, {36, 36}, 15, Rgb(255, 120, 30));
    r.FillStar({36, 36}, 6, 18, 9, 15, Paint(Rgb(255, 220, 120, 0.8f)).With(RasterBlend::Add));
  });
  bank.Add("shot_pierce", 100, 56, [](Raster& r) {  // a needle of light, pointing right
    r.Glow({60, 28}, 27, Rgb(190, 110, 255, 0.7f), 2);
    r.FillPolygon(std::vector<Vec2>{{94, 28}, {56, 17}, {6, 28}, {56, 39}},
                  Paint::Linear({6, 28}, Rgb(150, 80, 255, 0.2f), {80, 28}, kWhite));
  });
  round("shot_fragment", 32, [](Raster& r) {
    r.Glow({16, 16}, 15, kMagic.WithAlpha(0.6f), 2);
    r.FillStar({16, 16}, 4, 8, 3, 0, Paint(kWhite));
  });
  round("shot_friction", 48, [](Raster& r) {
    r.Glow({24, 24}, 22, Rgb(255, 170, 60, 0.7f), 2);
    r.FillStar({24, 24}, 6, 13, 7, 0, Paint::Radial({24, 24}, 13, kWhite, Rgb(255, 150, 40)));
  });
  // Enemy shots: small, large and the cannonball.
  round("enemy_shot", 64, [](Raster& r) { EnemyOrb(r, {32, 32}, 13, kEnemyShot); });
  round("enemy_shot_large", 80, [](Raster& r) { EnemyOrb(r, {40, 40}, 17, Rgb(200, 40, 255)); });
  round("enemy_cannonball", 64, [](Raster& r) {
    r.Glow({32, 32}, 30, Rgb(255, 60, 40, 0.5f), 1.5f);
    r.FillCircle({32, 32}, 15, Paint::Radial({27, 27}, 18, Rgb(110, 100, 120), Rgb(14, 10, 20)));
    r.FillRing({32, 32}, 15, 2.5f, Paint(kEnemyShot));
    r.FillRing({32, 32}, 18, 2.5f, Paint(kEnemyRim));
  });

  // The same shots in the colour-blind-safe look, each on a canvas of its usual size.
  round("shot_normal_cb", 64, [](Raster& r) { SafeLight(r, {32, 32}, 15, Rgb(210, 246, 255)); });
  round("shot_homing_cb", 64, [](Raster& r) { SafeLight(r, {32, 32}, 15, Rgb(214, 255, 220)); });
  round("shot_triple_cb", 48, [](Raster& r) { SafeLight(r, {24, 24}, 11, Rgb(255, 246, 196)); });
  round("shot_explosive_cb", 72, [](Raster& r) { SafeLight(r, {36, 36}, 17, Rgb(255, 228, 196)); });
  bank.Add("shot_pierce_cb", 100, 56, [](Raster& r) {  // a bright oval, pointing right
    r.Glow({50, 28}, 30, Rgb(236, 222, 255, 0.3f), 2);
    r.FillEllipse({50, 28}, {44, 14}, 0,
                  Paint::Radial({62, 28}, 40, kWhite, Rgb(232, 218, 255)).With(RasterBlend::Over));
  });
  round("shot_fragment_cb", 32, [](Raster& r) { SafeLight(r, {16, 16}, 9, Rgb(220, 248, 255)); });
  round("shot_friction_cb", 48, [](Raster& r) { SafeLight(r, {24, 24}, 12, Rgb(255, 232, 200)); });
  round("enemy_shot_cb", 64, [](Raster& r) { SafeSpike(r, {32, 32}, 22, Rgb(176, 96, 150)); });
  round("enemy_shot_large_cb", 80, [](Raster& r) {
    SafeSpike(r, {40, 40}, 28, Rgb(150, 100, 170));
  });
  round("enemy_cannonball_cb", 64, [](Raster& r) {
    SafeSpike(r, {32, 32}, 22, Rgb(150, 120, 120));
  });

  // Summons and area effects.
  bank.Add("thunder_bolt", 64, 256, [](Raster& r) { Bolt(r, 64, 256, 9, Rgb(255, 246, 140)); });
  auto& wisp = bank.Add("wisp", 64, 80, [](Raster& r) {  // a will-o'-wisp: a blue flame with eyes
    r.Glow({32, 48}, 32, kMagic.WithAlpha(0.6f), 1.6f);
    std::vector<Vec2> flame = {{32, 6},  {42, 24}, {50, 46}, {46, 62},
                               {32, 70}, {18, 62}, {14, 46}, {24, 30}};
    r.FillPolygon(flame, Paint::Linear({32, 6}, kWhite, {32, 70}, Rgb(40, 160, 255)));
    r.FillEllipse({26, 50}, {3, 4.5f}, 0, Paint(kInk));
    r.FillEllipse({38, 50}, {3, 4.5f}, 0, Paint(kInk));
  });
  wisp.additive = false;
  round("black_hole", 256, [](Raster& r) {
    Vec2 c{128, 128};
    r.Glow(c, 128, Rgb(150, 60, 255, 0.8f), 1.8f);
    for (int i = 0; i < 5; ++i)
      r.FillArc(c, 46.0f + i * 14, 5, i * 70.0f, i * 70.0f + 200,
                Paint(Rgb(200, 140, 255, 0.7f - i * 0.1f)).With(RasterBlend::Add));
    r.FillCircle(c, 42, Paint::Radial(c, 42, Rgb(0, 0, 0), Rgb(40, 10, 70)));
    r.FillRing(c, 42, 3, Paint(Rgb(255, 220, 255)));
  });
  round("comet_explosion", 256, [](Raster& r) {
    Vec2 c{128, 128};
    r.Glow(c, 128, Rgb(255, 140, 40, 0.9f), 1.2f);
    r.FillStar(c, 12, 110, 60, 0, Paint(Rgb(255, 200, 90, 0.7f)).With(RasterBlend::Add));
    r.FillCircle(c, 50, Paint::Radial(c, 50, kWhite, Rgb(255, 200, 80, 0.2f)));
  });
  bank.Add("soul_ray", 96, 256, SoulRay).additive = true;
  bank.Add("beam", 256, 48, BeamSegment).additive = true;
  round("shield", 160, [](Raster& r) {
    r.FillCircle({80, 80}, 76,
                 Paint::Radial({80, 80}, 76, Rgb(140, 240, 255, 0.05f), Rgb(180, 250, 255, 0.7f)));
    r.FillRing({80, 80}, 75, 3, Paint(Rgb(220, 255, 255, 0.9f)));
    r.FillEllipse({56, 50}, {20, 9}, -35, Paint(Rgb(255, 255, 255, 0.6f)));
  });

  // Pickups.
  round("orb_healing", 64, [](Raster& r) {
    LightOrb(r, {32, 32}, 13, Rgb(255, 70, 110));
    r.FillPolygon(HeartPoints({32, 33}, 0.55f, 32), Paint(Rgb(255, 40, 90)));
  });
  round("orb_soul", 64, [](Raster& r) {
    r.Glow({32, 32}, 32, Rgb(170, 110, 255, 0.8f), 1.8f);
    std::vector<Vec2> flame = {{32, 10}, {42, 26}, {46, 40}, {32, 52}, {18, 40}, {22, 26}};
    r.FillPolygon(flame, Paint::Linear({32, 10}, kWhite, {32, 52}, Rgb(140, 90, 255)));
    r.FillCircle({32, 38}, 6, Paint(Rgb(255, 255, 255, 0.8f)));
  });
  round("bomb", 80, [](Raster& r) {
    r.FillCircle({40, 50}, 25, Paint::Radial({32, 40}, 34, Rgb(100, 96, 120), Rgb(14, 12, 22)));
    r.FillRoundRect({32, 20, 16, 10}, 3, Paint(Rgb(90, 86, 104)));
    r.FillTaper({40, 22}, {52, 12}, 2.5f, 1.5f, Paint(Rgb(200, 170, 110)));
    r.FillEllipse({30, 40}, {7, 4}, -30, Paint(Rgb(255, 255, 255, 0.5f)));
    r.Outline(3, kInk);
    r.Glow({53, 12}, 9, Rgb(255, 220, 80), 1.2f);
  });
  round("explosion", 192, [](Raster& r) {
    Vec2 c{96, 96};
    r.Glow(c, 96, Rgb(255, 110, 30, 0.9f), 1.3f);
    r.FillStar(c, 10, 86, 48, 8, Paint::Radial(c, 86, Rgb(255, 250, 200), Rgb(255, 110, 30, 0.3f)));
    r.FillCircle(c, 36, Paint(Rgb(255, 255, 240, 0.9f)));
  });
  round("hit_burst", 96, [](Raster& r) {
    r.Glow({48, 48}, 48, Rgb(200, 240, 255, 0.9f), 1.6f);
    r.FillStar({48, 48}, 8, 40, 8, 0, Paint(Rgb(255, 255, 255, 0.9f)).With(RasterBlend::Add));
  });
  // Particle dots: white, so each system tints them with its own colour.
  round("particle_soft", 32, [](Raster& r) {
    r.Glow({16, 16}, 16, kWhite, 1.8f);
  })->additive = true;
  round("particle_dot", 16, [](Raster& r) { r.FillCircle({8, 8}, 6.5f, Paint(kWhite)); });
  round("particle_spark", 32, [](Raster& r) {
    r.Glow({16, 16}, 16, Rgb(255, 255, 255, 0.5f), 2);
    r.FillStar({16, 16}, 4, 15, 3, 0, Paint(kWhite));
  })->additive = true;
  round("particle_star", 32, [](Raster& r) { r.FillStar({16, 16}, 5, 15, 6, 0, Paint(kWhite)); });
}

}  // namespace sw::content

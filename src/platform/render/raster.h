#pragma once
// Raster: a small software canvas for drawing the game's art from shapes at start-up. Shapes are
// filled through signed distance functions, so every edge is anti-aliased for free; colours are
// kept premultiplied in floats while drawing and turned into 8-bit straight RGBA at the end.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace sw {

/// How a shape is combined with what is already drawn.
enum class RasterBlend {
  Over,   // paint on top
  Add,    // light: adds colour (glows, highlights)
  Atop,   // paint only where something is already drawn (shading inside a body)
  Erase,  // cut out (eye holes, mouths)
  Behind  // paint only under what is drawn (rims, back layers)
};

/// A fill: one colour, or a linear or radial gradient between two colours.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color c0{1, 1, 1, 1}, c1{1, 1, 1, 1};
  Vec2 p0{}, p1{};
  RasterBlend blend = RasterBlend::Over;

  Paint() = default;
  Paint(Color c) : c0(c), c1(c) {}  // NOLINT: a colour is a solid paint
  static Paint Linear(Vec2 from, Color a, Vec2 to, Color b);
  static Paint Radial(Vec2 centre, float radius, Color inner, Color outer);
  Paint With(RasterBlend b) const {
    Paint p = *this;
    p.blend = b;
    return p;
  }
  Color At(Vec2 p) const;
};

class Raster {
 public:
  Raster(int width, int height);
  /// A band of a width x height picture: only its rows first_row .. first_row + rows - 1 are
  /// kept and drawn, each pixel exactly as on the whole canvas, so bands of one picture can be
  /// drawn at once on several threads. Shapes are still placed in the whole picture's pixels.
  Raster(int width, int height, int first_row, int rows);
  /// Size of the whole picture.
  int width() const { return w_; }
  int height() const { return h_; }
  /// The rows kept (all of them but on a band).
  int firstRow() const { return y0_; }
  int rows() const { return rows_; }

  void Clear(Color c = Color::Clear());
  /// Any signed distance (in pixels, negative inside) over the pixels of `bounds`.
  template <class Sdf>
  void FillSdf(Rect bounds, const Sdf& sdf, const Paint& paint);

  void FillCircle(Vec2 c, float r, const Paint& p);
  void FillEllipse(Vec2 c, Vec2 radii, float rotation_deg, const Paint& p);
  void FillRing(Vec2 c, float r, float thickness, const Paint& p);
  /// An arc of a ring from angle a0 to a1 (degrees, counter-clockwise in image space y down).
  void FillArc(Vec2 c, float r, float thickness, float a0_deg, float a1_deg, const Paint& p);
  void FillRoundRect(Rect r, float radius, const Paint& p);
  void FillRect(Rect r, const Paint& p) { FillRoundRect(r, 0, p); }
  void FillPolygon(std::span<const Vec2> points, const Paint& p);
  /// A thick segment with round ends.
  void FillCapsule(Vec2 a, Vec2 b, float radius, const Paint& p);
  /// A segment whose radius goes from ra at a to rb at b (horns, tails, staffs).
  void FillTaper(Vec2 a, Vec2 b, float ra, float rb, const Paint& p);
  /// Soft radial light: alpha falls off from the centre to r with the given power.
  void Glow(Vec2 c, float r, Color color, float power = 2.0f, RasterBlend blend = RasterBlend::Add);
  /// A star polygon with n points between radii r_in and r_out.
  void FillStar(Vec2 c, int points, float r_out, float r_in, float rotation_deg, const Paint& p);
  /// A dark rim around everything drawn so far, `width` pixels wide. It reads neighbouring
  /// pixels, so on a band it sees nothing past the band's rows: outlined art is drawn whole.
  void Outline(float width, Color color);

  /// Draws another canvas over this one with its top left at (dx, dy).
  void Draw(const Raster& src, int dx = 0, int dy = 0);

  /// The pixel at (x, y), straight alpha (clear outside the rows kept).
  Color At(int x, int y) const;
  /// 8-bit straight RGBA bytes of the rows kept, row by row (R, G, B, A).
  std::vector<uint8_t> ToRGBA8() const;
  /// The same into `out`, which holds width() * rows() * 4 bytes.
  void ToRGBA8(uint8_t* out) const;

 private:
  void Blend(int x, int y, float coverage, Color straight, RasterBlend mode);
  float* Pixel(int x, int y) { return &px_[(static_cast<size_t>(y - y0_) * w_ + x) * 4]; }
  const float* Pixel(int x, int y) const {
    return &px_[(static_cast<size_t>(y - y0_) * w_ + x) * 4];
  }
  int w_, h_;
  int y0_, rows_;          // the rows kept
  std::vector<float> px_;  // premultiplied RGBA of the rows kept
};

/// A deterministic hash-based source for art (never the game's random source, so drawing the
/// art at start-up leaves a seeded run unchanged).
class ArtRandom {
 public:
  explicit ArtRandom(uint32_t seed) : s_(seed * 2654435761u + 1) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  /// Uniform in [a, b).
  float Range(float a, float b) {
    return a + (b - a) * (static_cast<float>(Next() >> 8) / 16777216.0f);
  }

 private:
  uint32_t s_;
};

template <class Sdf>
void Raster::FillSdf(Rect b, const Sdf& sdf, const Paint& paint) {
  int x0 = std::max(0, static_cast<int>(std::floor(b.x - 1)));
  int y0 = std::max(y0_, static_cast<int>(std::floor(b.y - 1)));
  int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(b.x + b.w + 1)));
  int y1 = std::min(y0_ + rows_ - 1, static_cast<int>(std::ceil(b.y + b.h + 1)));
  bool solid = paint.kind == Paint::Kind::Solid;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      Vec2 p{x + 0.5f, y + 0.5f};
      float d = sdf(p);
      float cov = Clamp01(0.5f - d);
      if (cov <= 0) continue;
      Blend(x, y, cov, solid ? paint.c0 : paint.At(p), paint.blend);
    }
  }
}

}  // namespace sw

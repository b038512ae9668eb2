/*
 * Draws antialiased shapes into a float RGBA buffer whose colours are premultiplied by alpha. Most
 * shapes reduce to a bounding box and a signed distance, negative inside, which they hand to
 * FillSdf along with a Paint; Glow and Outline compute coverage themselves and call Blend. A
 * raster may store only a strip of the full image's rows, yet its coordinates stay those of the
 * full image. At and ToRGBA8 divide the alpha back out for callers that want straight colour.
 */
#include "platform/render/raster.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

float Len(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// Projects p on the segment and clamps to its ends, reporting the position from 0 at a to 1 at b.
// For a = (0, 0), b = (10, 0) and p = (13, 4), t clamps to 1 and the distance is 5. A segment of
// zero length counts as the point a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b, float* t_out = nullptr) {
  Vec2 pa = p - a, ba = b - a;
  float bb = Vec2::Dot(ba, ba);
  float t = bb > 0 ? Clamp01(Vec2::Dot(pa, ba) / bb) : 0;
  if (t_out) *t_out = t;
  return Len(pa - ba * t);
}

Rect Around(Vec2 c, float r) {
  return {c.x - r, c.y - r, 2 * r, 2 * r};
}

}  // namespace

Paint Paint::Linear(Vec2 from, Color a, Vec2 to, Color b) {
  Paint p;
  p.kind = Kind::Linear;
  p.p0 = from;
  p.p1 = to;
  p.c0 = a;
  p.c1 = b;
  return p;
}

Paint Paint::Radial(Vec2 centre, float radius, Color inner, Color outer) {
  Paint p;
  p.kind = Kind::Radial;
  p.p0 = centre;
  // The radius is stored as a point on the rim, and At recovers it as the length of p1 - p0.
  p.p1 = centre + Vec2{radius, 0};
  p.c0 = inner;
  p.c1 = outer;
  return p;
}

Color Paint::At(Vec2 p) const {
  switch (kind) {
    case Kind::Solid:
      return c0;
    case Kind::Linear: {
      Vec2 d = p1 - p0;
      float dd = Vec2::Dot(d, d);
      // Only the part of p along the gradient counts: from (0, 0) to (10, 0), the point (5, 7)
      // gives 0.5. Points beyond either end take that end's colour, and coinciding ends give c0
      // everywhere.
      float t = dd > 0 ? Clamp01(Vec2::Dot(p - p0, d) / dd) : 0;
      return Color::Lerp(c0, c1, t);
    }
    case Kind::Radial: {
      float r = Len(p1 - p0);
      float t = r > 0 ? Clamp01(Len(p - p0) / r) : 0;
      return Color::Lerp(c0, c1, t);
    }
  }
  return c0;
}

Raster::Raster(int width, int height) : Raster(width, height, 0, std::max(1, height)) {}

// The strip is clamped to the image and holds at least one row: height 100, first_row 90 and rows
// 20 store rows 90 to 99. The initialisers read w_, h_, y0_ and rows_ set before them, so the
// members must stay declared in that order.
Raster::Raster(int width, int height, int first_row, int rows)
    : w_(std::max(1, width)),
      h_(std::max(1, height)),
      y0_(std::clamp(first_row, 0, h_ - 1)),
      rows_(std::clamp(rows, 1, h_ - y0_)),
      px_(static_cast<size_t>(w_) * rows_ * 4, 0.0f) {}

void Raster::Clear(Color c) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r * c.a;
    px_[i + 1] = c.g * c.a;
    px_[i + 2] = c.b * c.a;
    px_[i + 3] = c.a;
  }
}

// Mixes a straight colour, weighted by coverage, into one premultiplied pixel. It checks no bounds
// itself, so callers clip x and y to the stored rows first.
void Raster::Blend(int x, int y, float cov, Color s, RasterBlend mode) {
  float* d = Pixel(x, y);
  float a = Clamp01(s.a * cov);
  switch (mode) {
    case RasterBlend::Over:
      d[0] = s.r * a + d[0] * (1 - a);
      d[1] = s.g * a + d[1] * (1 - a);
      d[2] = s.b * a + d[2] * (1 - a);
      d[3] = a + d[3] * (1 - a);
      break;
    case RasterBlend::Add:
      d[0] = std::min(1.0f, d[0] + s.r * a);
      d[1] = std::min(1.0f, d[1] + s.g * a);
      d[2] = std::min(1.0f, d[2] + s.b * a);
      d[3] = std::min(1.0f, d[3] + a);
      // Keep premultiplied colour within alpha so the straight colour stays valid.
      d[0] = std::min(d[0], d[3]);
      d[1] = std::min(d[1], d[3]);
      d[2] = std::min(d[2], d[3]);
      break;
    case RasterBlend::Atop: {
      // Paint shows only where something is already drawn, and the pixel's alpha stays as it was.
      float k = a * d[3];
      d[0] = s.r * k + d[0] * (1 - a);
      d[1] = s.g * k + d[1] * (1 - a);
      d[2] = s.b * k + d[2] * (1 - a);
      break;
    }
    case RasterBlend::Erase:
      // Colour shrinks along with alpha, as premultiplied values require.
      for (int i = 0; i < 4; ++i) d[i] *= 1 - a;
      break;
    case RasterBlend::Behind: {
      // Only the transparency still left takes colour: at alpha 0.75, full coverage adds 0.25, and
      // opaque pixels don't change.
      float k = a * (1 - d[3]);
      d[0] += s.r * k;
      d[1] += s.g * k;
      d[2] += s.b * k;
      d[3] += k;
      break;
    }
  }
}

void Raster::FillCircle(Vec2 c, float r, const Paint& p) {
  FillSdf(
      Around(c, r), [&](Vec2 q) { return Len(q - c) - r; }, p);
}

void Raster::FillEllipse(Vec2 c, Vec2 rad, float rotation_deg, const Paint& p) {
  float cs = std::cos(rotation_deg * kDeg2Rad), sn = std::sin(rotation_deg * kDeg2Rad);
  // The floor keeps the divisions by the radii below finite.
  rad.x = std::max(rad.x, 0.01f);
  rad.y = std::max(rad.y, 0.01f);
  // The rotated ellipse's own box: a long flat one (a band of nebula) covers little of its
  // circle's.
  float ex = std::sqrt(rad.x * rad.x * cs * cs + rad.y * rad.y * sn * sn);
  float ey = std::sqrt(rad.x * rad.x * sn * sn + rad.y * rad.y * cs * cs);
  FillSdf(
      {c.x - ex, c.y - ey, 2 * ex, 2 * ey},
      [&](Vec2 q) {
        Vec2 d = q - c;
        // Turns the point back by the rotation, so the ellipse's axes become x and y.
        Vec2 l{d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
        float k0 = Len({l.x / rad.x, l.y / rad.y});
        float k1 = Len({l.x / (rad.x * rad.x), l.y / (rad.y * rad.y)});
        // A cheap estimate of the distance, exact on the axes: with radii 4 and 2, the point (6,
        // 0) has k0 = 1.5 and k1 = 0.375, giving 2. At the centre both are 0, so the shorter
        // radius stands in.
        return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rad.x, rad.y);
      },
      p);
}

void Raster::FillRing(Vec2 c, float r, float t, const Paint& p) {
  // The band is centred on r: r = 10 with t = 2 covers radii 9 to 11.
  FillSdf(
      Around(c, r + t), [&](Vec2 q) { return std::fabs(Len(q - c) - r) - t * 0.5f; }, p);
}

void Raster::FillArc(Vec2 c, float r, float t, float a0, float a1, const Paint& p) {
  float lo = a0 * kDeg2Rad, hi = a1 * kDeg2Rad;
  Vec2 e0 = c + Vec2{std::cos(lo), std::sin(lo)} * r;
  Vec2 e1 = c + Vec2{std::cos(hi), std::sin(hi)} * r;
  FillSdf(
      Around(c, r + t),
      [&](Vec2 q) {
        Vec2 d = q - c;
        float ang = std::atan2(d.y, d.x);
        while (ang < lo) ang += 2 * 3.14159265f;
        // atan2 stops at 180 degrees, so the angle was raised by full turns to reach the start.
        // For an arc from 170 to 200, a point at -170 becomes 190 and lies inside. Beyond the
        // ends, the distance to the nearer end point gives round caps.
        if (ang <= hi) return std::fabs(Len(d) - r) - t * 0.5f;
        return std::min(Len(q - e0), Len(q - e1)) - t * 0.5f;
      },
      p);
}

void Raster::FillRoundRect(Rect r, float radius, const Paint& p) {
  Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
  Vec2 half{r.w / 2, r.h / 2};
  // A radius over half the shorter side would make the corner circles overlap; at the limit that
  // side becomes a half circle.
  radius = std::min(radius, std::min(half.x, half.y));
  FillSdf(
      r,
      [&](Vec2 q) {
        Vec2 d{std::fabs(q.x - c.x) - (half.x - radius), std::fabs(q.y - c.y) - (half.y - radius)};
        Vec2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
        // The first term measures outside the inner box of corner centres, the second inside it.
        // For a 20 x 10 box with radius 3, the middle of the right edge has d = (3, -2), so 3 + 0
        // - 3 = 0, right on the outline.
        return Len(o) + std::min(std::max(d.x, d.y), 0.0f) - radius;
      },
      p);
}

void Raster::FillPolygon(std::span<const Vec2> v, const Paint& p) {
  if (v.size() < 3) return;
  Rect b{v[0].x, v[0].y, 0, 0};
  float x1 = v[0].x, y1 = v[0].y;
  for (Vec2 q : v) {
    b.x = std::min(b.x, q.x);
    b.y = std::min(b.y, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
  b.w = x1 - b.x;
  b.h = y1 - b.y;
  size_t n = v.size();
  FillSdf(
      b,
      [&](Vec2 q) {
        Vec2 d0 = q - v[0];
        float d = Vec2::Dot(d0, d0);
        float s = 1;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
          Vec2 e = v[j] - v[i], w = q - v[i];
          // The small floor keeps a repeated vertex, an edge of zero length, from dividing by
          // zero.
          float t = Clamp01(Vec2::Dot(w, e) / std::max(Vec2::Dot(e, e), 1e-9f));
          Vec2 bb = w - e * t;
          d = std::min(d, Vec2::Dot(bb, bb));
          // The sign flips for each edge crossed by a horizontal ray from q, so an odd count means
          // inside and the winding direction doesn't matter. Pairing >= with < stops a vertex
          // level with q from counting twice.
          bool c1 = q.y >= v[i].y, c2 = q.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
          if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        // Squared distances were compared in the loop, so one root is enough.
        return s * std::sqrt(d);
      },
      p);
}

void Raster::FillCapsule(Vec2 a, Vec2 b, float radius, const Paint& p) {
  Rect box{std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius,
           std::fabs(a.x - b.x) + 2 * radius, std::fabs(a.y - b.y) + 2 * radius};
  FillSdf(
      box, [&](Vec2 q) { return SegmentDistance(q, a, b) - radius; }, p);
}

void Raster::FillTaper(Vec2 a, Vec2 b, float ra, float rb, const Paint& p) {
  // The box must allow for the wider end.
  float m = std::max(ra, rb);
  Rect box{std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::fabs(a.x - b.x) + 2 * m,
           std::fabs(a.y - b.y) + 2 * m};
  FillSdf(
      box,
      [&](Vec2 q) {
        float t = 0;
        float d = SegmentDistance(q, a, b, &t);
        // The radius follows the position along the segment: from 4 to 2, halfway, it is 3.
        return d - (ra + (rb - ra) * t);
      },
      p);
}

void Raster::Glow(Vec2 c, float r, Color color, float power, RasterBlend blend) {
  int x0 = std::max(0, static_cast<int>(c.x - r)), x1 = std::min(w_ - 1, static_cast<int>(c.x + r));
  int y0 = std::max(y0_, static_cast<int>(c.y - r));
  int y1 = std::min(y0_ + rows_ - 1, static_cast<int>(c.y + r));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float t = Len(Vec2{x + 0.5f, y + 0.5f} - c) / r;
      // Besides saving work, this keeps the base of pow positive.
      if (t >= 1) continue;
      // The falloff serves as coverage: halfway out, power 2 gives 0.25.
      Blend(x, y, std::pow(1 - t, power), color, blend);
    }
}

void Raster::FillStar(Vec2 c, int n, float r_out, float r_in, float rot, const Paint& p) {
  std::vector<Vec2> pts;
  n = std::max(n, 2);
  for (int i = 0; i < n * 2; ++i) {
    // Vertices alternate between outer and inner radius, half a tip apart: five points make ten
    // vertices 36 degrees apart. The -90 puts the first tip at the smallest y when rot is 0.
    float ang = (rot + 180.0f * i / n - 90.0f) * kDeg2Rad;
    float r = (i % 2 == 0) ? r_out : r_in;
    pts.push_back(c + Vec2{std::cos(ang), std::sin(ang)} * r);
  }
  FillPolygon(pts, p);
}

// Spreads the shape's alpha outwards and paints the result behind it. A box maximum first rules
// out pixels with nothing in reach, so the costly scan over round offsets runs only near the
// shape.
void Raster::Outline(float width, Color color) {
  int k = static_cast<int>(std::ceil(width));
  struct Off {
    int dx, dy;
    float f;
  };
  std::vector<Off> offs;
  for (int dy = -k; dy <= k; ++dy)
    for (int dx = -k; dx <= k; ++dx) {
      // The edge fades over one pixel: for width 1.5 a direct neighbour weighs 1, a diagonal one
      // about 0.59, and one two pixels away 0, so it is dropped.
      float f = Clamp01(width + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)));
      if (f > 0) offs.push_back({dx, dy, f});
    }
  // Nearest first: inside a shape the first neighbour already gives the most, 1.
  std::stable_sort(offs.begin(), offs.end(), [](const Off& a, const Off& b) { return a.f > b.f; });
  const int y_end = y0_ + rows_;
  const size_t n = static_cast<size_t>(w_) * rows_;
  // The most alpha within k pixels across, then down: where it is 0 no neighbour can reach.
  std::vector<float> across(n, 0.0f), near(n, 0.0f);
  for (int y = y0_; y < y_end; ++y)
    for (int x = 0; x < w_; ++x) {
      float m = 0;
      for (int sx = std::max(0, x - k); sx <= std::min(w_ - 1, x + k); ++sx)
        m = std::max(m, Pixel(sx, y)[3]);
      across[static_cast<size_t>(y - y0_) * w_ + x] = m;
    }
  for (int y = y0_; y < y_end; ++y)
    for (int x = 0; x < w_; ++x) {
      float m = 0;
      for (int sy = std::max(y0_, y - k); sy <= std::min(y_end - 1, y + k); ++sy)
        m = std::max(m, across[static_cast<size_t>(sy - y0_) * w_ + x]);
      near[static_cast<size_t>(y - y0_) * w_ + x] = m;
    }
  // Reuse is possible only because `near` is complete and `across` is no longer read.
  std::vector<float>& dil = across;  // done with: its buffer takes the result
  for (int y = y0_; y < y_end; ++y)
    for (int x = 0; x < w_; ++x) {
      const size_t i = static_cast<size_t>(y - y0_) * w_ + x;
      float m = 0;
      if (near[i] > 0) {
        for (const Off& o : offs) {
          int sx = x + o.dx, sy = y + o.dy;
          if (sx < 0 || sy < y0_ || sx >= w_ || sy >= y_end) continue;
          m = std::max(m, Pixel(sx, sy)[3] * o.f);
          if (m >= 1) break;
        }
      }
      dil[i] = m;
    }
  // Painting waits for its own pass because Blend raises alpha; done in the scan above, fresh
  // outline would count as shape and keep growing.
  for (int y = y0_; y < y_end; ++y)
    for (int x = 0; x < w_; ++x) {
      float m = dil[static_cast<size_t>(y - y0_) * w_ + x];
      if (m > 0) Blend(x, y, m, color, RasterBlend::Behind);
    }
}

// Composites src over this raster, moved by (dx, dy) in full-image coordinates, so strips with
// different first rows still line up. Pixels landing outside are skipped.
void Raster::Draw(const Raster& src, int dx, int dy) {
  for (int y = src.y0_; y < src.y0_ + src.rows_; ++y) {
    int ty = y + dy;
    if (ty < y0_ || ty >= y0_ + rows_) continue;
    for (int x = 0; x < src.w_; ++x) {
      int tx = x + dx;
      if (tx < 0 || tx >= w_) continue;
      const float* s = src.Pixel(x, y);
      float* d = Pixel(tx, ty);
      // Both sides are premultiplied, so s is added without scaling by its alpha again.
      for (int i = 0; i < 4; ++i) d[i] = s[i] + d[i] * (1 - s[3]);
    }
  }
}

Color Raster::At(int x, int y) const {
  if (x < 0 || y < y0_ || x >= w_ || y >= y0_ + rows_) return Color::Clear();
  const float* d = Pixel(x, y);
  // Zero alpha has no straight colour, and dividing by it would give no usable number.
  if (d[3] <= 0) return Color::Clear();
  return {d[0] / d[3], d[1] / d[3], d[2] / d[3], d[3]};
}

std::vector<uint8_t> Raster::ToRGBA8() const {
  std::vector<uint8_t> out(static_cast<size_t>(w_) * rows_ * 4);
  ToRGBA8(out.data());
  return out;
}

// Writes the stored rows from the top as straight-alpha bytes; `out` must have room for width *
// rows * 4 of them.
void Raster::ToRGBA8(uint8_t* out) const {
  for (size_t i = 0, n = static_cast<size_t>(w_) * rows_; i < n; ++i) {
    const float* d = &px_[i * 4];
    float a = Clamp01(d[3]);
    uint8_t* o = &out[i * 4];
    // Alpha this low would round to 0, so the colour is zeroed too and the division is avoided.
    if (a <= 0.5f / 255) {
      o[0] = o[1] = o[2] = o[3] = 0;
      continue;
    }
    // Adding 0.5 rounds to nearest: premultiplied red 0.25 at alpha 0.5 is straight 0.5 and
    // becomes 128.
    for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(Clamp01(d[c] / a) * 255.0f + 0.5f);
    o[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
  }
}

}  // namespace sw

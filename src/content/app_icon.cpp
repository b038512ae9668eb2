#include "content/app_icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/sprite_names.h"

namespace sw::content {
namespace {

// One sprite placed in the icon: where its pivot sits and how it is turned, in the pixels of
// the sprites (y down), with the mage's body centred on the origin.
struct Layer {
  const SpriteImage* image;
  Vec2 at;
  float rotation_deg;  // counter-clockwise on screen, as the world turns it
};

// Premultiplied colour of a picture at a point of it, between its pixels; clear outside.
Color Sample(const SpriteImage& img, Vec2 p) {
  float fx = p.x - 0.5f, fy = p.y - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  Color out{0, 0, 0, 0};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      int x = x0 + i, y = y0 + j;
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
      float a = px[3] / 255.0f * w;
      out.r += px[0] / 255.0f * a;
      out.g += px[1] / 255.0f * a;
      out.b += px[2] / 255.0f * a;
      out.a += a;
    }
  return out;
}

// Where a point of the icon falls in a layer's picture.
Vec2 IntoLayer(const Layer& l, Vec2 p) {
  float r = l.rotation_deg * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  Vec2 d = p - l.at;
  // Undo a counter-clockwise turn on a y-down screen.
  Vec2 local{d.x * c - d.y * s, d.x * s + d.y * c};
  return {local.x + l.image->pivot.x * l.image->width,
          local.y + l.image->pivot.y * l.image->height};
}

// Widens [lo, hi] to take in what a layer shows (its pixels that are not nearly clear), so the
// figure, not the sprites' empty margins, fills the icon.
void Extend(const Layer& l, Vec2& lo, Vec2& hi) {
  const SpriteImage& img = *l.image;
  int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] > 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
      }
  if (x1 < 0) return;
  float r = l.rotation_deg * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  Vec2 piv{img.pivot.x * img.width, img.pivot.y * img.height};
  for (Vec2 corner : {Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1), Vec2(x1, y1)}) {
    Vec2 d = corner - piv;
    Vec2 p = l.at + Vec2{d.x * c + d.y * s, -d.x * s + d.y * c};
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
}

}  // namespace

SpriteImage DrawAppIcon(const SpriteBank& bank, int size) {
  size = std::max(size, 1);
  SpriteImage icon;
  icon.name = "spellwave";
  icon.width = icon.height = size;
  icon.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  const SpriteImage* body = bank.Get("mage_body");
  const SpriteImage* hat = bank.Get(HatSprite(0));
  const SpriteImage* staff = bank.Get(StaffSprite(0));
  if (!body || !hat || !staff) return icon;

  // As the mage stands in the arena: the staff in his hand, raised; the hat on his head. In the
  // order they are drawn there, back to front.
  const float ppu = body->pixels_per_unit;
  const std::vector<Layer> layers = {
      {body, {0, 0}, 0},
      {staff, {0.36f * ppu, 0.15f * ppu}, 35},
      {hat, {0, -0.45f * ppu}, 0},
  };
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const Layer& l : layers) Extend(l, lo, hi);
  // A little room all round, as icon themes expect.
  const float side = std::max(hi.x - lo.x, hi.y - lo.y) * 1.06f;
  const Vec2 centre = (lo + hi) * 0.5f;
  const float step = side / size;  // sprite pixels per icon pixel
  // Enough samples per icon pixel that every sprite pixel under it counts.
  const int n = std::clamp(static_cast<int>(std::ceil(step)) * 2, 2, 32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Color sum{0, 0, 0, 0};
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          Vec2 p = centre + Vec2{(x + (sx + 0.5f) / n) * step - side / 2,
                                 (y + (sy + 0.5f) / n) * step - side / 2};
          Color c{0, 0, 0, 0};
          for (const Layer& l : layers) {
            Color s = Sample(*l.image, IntoLayer(l, p));
            c = {s.r + c.r * (1 - s.a), s.g + c.g * (1 - s.a), s.b + c.b * (1 - s.a),
                 s.a + c.a * (1 - s.a)};
          }
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
        }
      float k = 1.0f / static_cast<float>(n * n);
      float a = sum.a * k;
      uint8_t* o = &icon.rgba[(static_cast<size_t>(y) * size + x) * 4];
      if (a <= 0.5f / 255) continue;
      auto byte = [](float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
      };
      o[0] = byte(sum.r * k / a);
      o[1] = byte(sum.g * k / a);
      o[2] = byte(sum.b * k / a);
      o[3] = byte(a);
    }
  return icon;
}

}  // namespace sw::content

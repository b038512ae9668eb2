/*
 * Checks that a raster holding only some rows of a picture produces the same bytes as those rows
 * of the whole picture. Scene works in full-picture coordinates taken from width() and height(),
 * which a band reports at full size, so the same drawing code runs unchanged on either.
 */
#include "platform/render/raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace sw {
namespace {

// Every shape that draws each pixel on its own, over the whole picture and past its edges.
void Scene(Raster& r) {
  float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
  r.FillRect({0, 0, w, h},
             Paint::Linear({0, 0}, Color{0.1f, 0.1f, 0.3f, 1}, {0, h}, Color::Black()));
  r.FillEllipse({w * 0.4f, h * 0.3f}, {w * 0.6f, 6}, -12, Paint(Color{0.5f, 0.3f, 0.9f, 0.4f}));
  r.FillCircle({w * 0.7f, h * 0.2f}, 11,
               Paint::Radial({w * 0.7f, h * 0.2f}, 11, Color::White(), Color{1, 0.9f, 0.6f, 1}));
  r.Glow({w * 0.7f, h * 0.2f}, 30, Color{1, 0.9f, 0.7f, 0.4f});
  r.FillPolygon(
      std::vector<Vec2>{{0, h}, {w * 0.3f, h * 0.5f}, {w * 0.6f, h * 0.8f}, {w, h * 0.4f}, {w, h}},
      Paint(Color{0.2f, 0.15f, 0.3f, 1}));
  r.FillCapsule({5, h * 0.6f}, {w - 5, h * 0.65f}, 3,
                Paint(Color{1, 0.5f, 0, 0.7f}).With(RasterBlend::Add));
  r.FillRing({w * 0.3f, h * 0.7f}, 9, 2, Paint(Color::Black()).With(RasterBlend::Erase));
  Raster inset(20, 30);
  inset.FillStar({10, 15}, 5, 9, 4, 0, Paint(Color{1, 1, 0.4f, 1}));
  r.Draw(inset, 7, static_cast<int>(h * 0.45f));
}

TEST(Raster, BandsOfAPictureDrawItsRowsExactly) {
  const int w = 64, h = 90;
  Raster whole(w, h);
  Scene(whole);
  std::vector<uint8_t> want = whole.ToRGBA8();
  struct Split {
    int first, rows;
  };
  // The first split is a single row; the other four cover rows 0 to 6, 7 to 29, 30 to 70 and 71 to
  // 89, together the full 90.
  for (Split s : {Split{0, 1}, Split{0, 7}, Split{7, 23}, Split{30, 41}, Split{71, 19}}) {
    SCOPED_TRACE(s.first);
    Raster band(w, h, s.first, s.rows);
    EXPECT_EQ(band.width(), w);
    EXPECT_EQ(band.height(), h);
    EXPECT_EQ(band.rows(), s.rows);
    Scene(band);
    std::vector<uint8_t> got = band.ToRGBA8();
    // Four bytes a pixel: rows 7 to 29 of a picture 64 wide are bytes 1792 up to 7680.
    std::vector<uint8_t> rows(want.begin() + s.first * w * 4,
                              want.begin() + (s.first + s.rows) * w * 4);
    EXPECT_TRUE(got == rows);
    // At also takes full-picture rows, so this asks for the row just below the band.
    EXPECT_EQ(band.At(3, s.first + s.rows).a, 0.0f) << "no pixel past the band";
  }
}

}  // namespace
}  // namespace sw

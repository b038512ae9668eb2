/*
 * Draws the icon at each size and finds the box around its mostly opaque pixels, then checks that
 * box for margins, size and centring. A bank with no sprites must give a blank icon of the full
 * size.
 */
#include "content/app_icon.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sw::content {
namespace {

TEST(AppIcon, EverySizeIsTheWholeMageFramedOnAClearSquare) {
  SpriteBank bank;
  bank.Generate(nullptr);
  for (int size : kAppIconSizes) {
    SCOPED_TRACE(size);
    SpriteImage icon = DrawAppIcon(bank, size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(size) * size * 4);
    // Starts inside out, so the first opaque pixel sets all four sides and an x1 still at -1 means
    // none was found.
    int x0 = size, y0 = size, x1 = -1, y1 = -1;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (icon.rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] > 128) {
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    ASSERT_GE(x1, 0) << "nothing drawn";
    // Nothing cut off at the edges, and the figure fills the square across its longer side.
    EXPECT_GT(x0, 0);
    EXPECT_GT(y0, 0);
    EXPECT_LT(x1, size - 1);
    EXPECT_LT(y1, size - 1);
    // The + 1 turns inclusive ends into a pixel count. At size 32 the longer side must reach 32 *
    // 8 / 10 = 25 pixels.
    EXPECT_GE(std::max(x1 - x0, y1 - y0) + 1, size * 8 / 10);
    EXPECT_NEAR((x0 + x1) / 2.0, (size - 1) / 2.0, size * 0.1 + 1);
    EXPECT_NEAR((y0 + y1) / 2.0, (size - 1) / 2.0, size * 0.1 + 1);
  }
}

TEST(AppIcon, WithoutTheMageItIsClear) {
  SpriteBank empty;
  SpriteImage icon = DrawAppIcon(empty, 32);
  ASSERT_EQ(icon.rgba.size(), 32u * 32 * 4);
  EXPECT_TRUE(std::all_of(icon.rgba.begin(), icon.rgba.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace sw::content

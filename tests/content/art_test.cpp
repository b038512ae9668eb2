#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/sprite_names.h"
#include "platform/render/sprite_bank.h"

namespace sw::content {
namespace {

const SpriteBank& Bank() {
  static SpriteBank bank = [] {
    SpriteBank b;
    b.Generate();
    return b;
  }();
  return bank;
}

struct Stats {
  int opaque = 0;
  bool border_clear = true;
  Color mean;
};

Stats Measure(const SpriteImage& img) {
  Stats s;
  double r = 0, g = 0, b = 0, w = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      if (p[3] > 8) ++s.opaque;
      bool edge = x == 0 || y == 0 || x == img.width - 1 || y == img.height - 1;
      if (edge && p[3] > 8) s.border_clear = false;
      double a = p[3] / 255.0;
      r += p[0] * a, g += p[1] * a, b += p[2] * a, w += a;
    }
  if (w > 0)
    s.mean = {static_cast<float>(r / w / 255), static_cast<float>(g / w / 255),
              static_cast<float>(b / w / 255), 1};
  return s;
}

TEST(SpriteBank, EverySpriteIsDrawnWithAClearBorder) {
  // Pictures that fill their canvas on purpose: the sky, solid fills and stretchable strips.
  const std::set<std::string> fills = {"background", "wall", "ui_white",
                                       "soul_ray",   "beam", "ui_card_frame"};
  ASSERT_GT(Bank().count(), 100);
  std::set<std::string> seen;
  for (const std::string& name : Bank().Names()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(seen.insert(name).second) << "duplicate name";
    const SpriteImage* img = Bank().Get(name);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->rgba.size(), static_cast<size_t>(img->width) * img->height * 4);
    Stats s = Measure(*img);
    EXPECT_GT(s.opaque, img->width * img->height / 50) << "almost empty";
    if (!fills.count(name)) {
      EXPECT_TRUE(s.border_clear) << "touches its edge, so it would be cut off";
    }
  }
}

TEST(SpriteBank, HasEveryNamedSprite) {
  std::vector<std::string> wanted = EnemyNames();
  for (const auto& c : CursorNames()) wanted.push_back(c);
  for (int i = 0; i < 7; ++i)
    wanted.push_back(StaffSprite(i)), wanted.push_back(StaffSprite(i) + "_icon");
  for (int i = 0; i < 6; ++i) wanted.push_back(HatSprite(i));
  for (int lo : {0, 20, 40, 60}) {
    int hi = lo == 0 ? 9 : lo == 20 ? 36 : lo == 40 ? 52 : 90;
    for (int id = lo; id <= hi; ++id) wanted.push_back(ItemIcon(id));
  }
  for (const char* n :
       {"mage_body", "shot_normal", "enemy_shot", "thunder_bolt", "wisp", "black_hole",
        "comet_explosion", "soul_ray", "beam", "shot_fragment", "orb_healing", "orb_soul", "bomb",
        "floor", "platform", "background", "icon_unknown", "ui_panel"})
    wanted.push_back(n);
  for (const auto& n : wanted) EXPECT_GE(Bank().Find(n), 0) << n;
  EXPECT_EQ(Bank().Find("no such sprite"), -1);
}

TEST(SpriteBank, TiersOfOneKindLookDifferent) {
  const auto& names = EnemyNames();
  for (int family = 0; family < 4; ++family) {
    Color base = Measure(*Bank().Get(names[family])).mean;
    Color plus = Measure(*Bank().Get(names[family + 4])).mean;
    Color plus2 = Measure(*Bank().Get(names[family + 8])).mean;
    auto dist = [](Color a, Color b) {
      return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    };
    SCOPED_TRACE(names[family]);
    EXPECT_GT(dist(base, plus), 0.15f);
    EXPECT_GT(dist(plus, plus2), 0.15f);
    EXPECT_GT(dist(base, plus2), 0.15f);
    // Stronger tiers carry more ornament (spikes, crowns), so they cover more of the canvas.
    EXPECT_GT(Measure(*Bank().Get(names[family + 4])).opaque,
              Measure(*Bank().Get(names[family])).opaque);
  }
}

TEST(SpriteBank, MageShotsAndEnemyShotsDiffer) {
  Color mine = Measure(*Bank().Get("shot_normal")).mean;
  Color theirs = Measure(*Bank().Get("enemy_shot")).mean;
  EXPECT_GT(mine.b, mine.r);
  EXPECT_GT(theirs.r, theirs.b);
}

}  // namespace
}  // namespace sw::content

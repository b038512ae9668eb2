/*
 * Checks the pictures a SpriteBank generates: their names and order, sizes, pivots and flags, and
 * properties measured from the pixels such as coverage, clear borders and mean colour. Most tests
 * read one bank, built on first use and then shared as const, so they don't depend on running
 * order. The worker test builds two banks of its own to compare threaded drawing with
 * single-threaded. Pixel checks walk the RGBA bytes directly, row by row with four bytes a pixel,
 * either through Measure or in a loop of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/sprite_names.h"
#include "platform/render/sprite_bank.h"
#include "platform/tasks/worker_pool.h"

namespace sw::content {
namespace {

// Generating the pictures happens once, when the static is first initialised; later calls return
// the same bank. The const reference keeps one test from changing what another sees.
const SpriteBank& Bank() {
  static SpriteBank bank = [] {
    SpriteBank b;
    b.Generate();
    return b;
  }();
  return bank;
}

// What Measure finds in one picture. border_clear starts true and is cleared by the first visible
// edge pixel; mean keeps its default when the picture has no alpha at all.
struct Stats {
  int opaque = 0;
  bool border_clear = true;
  Color mean;
};

// The mean colour is weighted by alpha, so faint edge pixels hardly shift it. One solid red pixel
// and one blue pixel at alpha 51 (0.2) give w = 1.2 and a mean of about 0.83 red and 0.17 blue.
Stats Measure(const SpriteImage& img) {
  Stats s;
  double r = 0, g = 0, b = 0, w = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // The cast makes the offset arithmetic run in size_t. In a picture 10 wide, pixel (3, 2)
      // starts at byte (2 * 10 + 3) * 4 = 92.
      const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      // Alpha of 8 or less counts as empty, here and on the border, so a barely visible fringe
      // doesn't fail a sprite. Such pixels still add their small weight to the mean.
      if (p[3] > 8) ++s.opaque;
      bool edge = x == 0 || y == 0 || x == img.width - 1 || y == img.height - 1;
      if (edge && p[3] > 8) s.border_clear = false;
      double a = p[3] / 255.0;
      r += p[0] * a, g += p[1] * a, b += p[2] * a, w += a;
    }
  // A fully transparent picture has w = 0, and dividing by it would give NaN.
  if (w > 0)
    s.mean = {static_cast<float>(r / w / 255), static_cast<float>(g / w / 255),
              static_cast<float>(b / w / 255), 1};
  return s;
}

TEST(SpriteBank, EverySpriteIsDrawnWithAClearBorder) {
  // Pictures that fill their canvas on purpose: the sky, solid fills and stretchable strips.
  const std::set<std::string> fills = {"background", "wall", "ui_white",
                                       "soul_ray",   "beam", "ui_card_frame"};
  // Guards against a bank that is empty or nearly so, which would let the loop below pass without
  // checking much.
  ASSERT_GT(Bank().count(), 100);
  std::set<std::string> seen;
  for (const std::string& name : Bank().Names()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(seen.insert(name).second) << "duplicate name";
    const SpriteImage* img = Bank().Get(name);
    ASSERT_NE(img, nullptr);
    // Must come before Measure, which indexes the bytes by width and height and would read past a
    // shorter buffer.
    ASSERT_EQ(img->rgba.size(), static_cast<size_t>(img->width) * img->height * 4);
    Stats s = Measure(*img);
    // Integer division: a 64 by 64 picture has 4096 / 50 = 81, so it needs at least 82 visible
    // pixels.
    EXPECT_GT(s.opaque, img->width * img->height / 50) << "almost empty";
    if (!fills.count(name)) {
      EXPECT_TRUE(s.border_clear) << "touches its edge, so it would be cut off";
    }
  }
}

// The game's bank is drawn by the workers, the sky in bands; each picture must come out as one
// thread drawing it whole would make it, byte for byte.
TEST(SpriteBank, PicturesDrawnOnWorkersAreThoseOfOneThread) {
  WorkerPool pool(4);
  SpriteBank workers;
  workers.Generate(&pool);
  SpriteBank alone;
  alone.Generate(nullptr);
  // Equal name lists in equal order mean that index i is the same picture in both banks, which the
  // loop below relies on.
  ASSERT_EQ(workers.Names(), alone.Names());
  ASSERT_GT(alone.count(), 100);
  for (int i = 0; i < alone.count(); ++i) {
    const SpriteImage& a = alone.Get(i);
    const SpriteImage& w = workers.Get(i);
    SCOPED_TRACE(a.name);
    EXPECT_EQ(w.width, a.width);
    EXPECT_EQ(w.height, a.height);
    // Comparing inside EXPECT_TRUE keeps pixel bytes out of a failure message; the trace names the
    // sprite.
    EXPECT_TRUE(w.rgba == a.rgba);
  }
}

// Looks up each name by itself, so a failure names the missing sprite, whereas the order test
// below compares whole lists.
TEST(SpriteBank, HasEveryNamedSprite) {
  std::vector<std::string> wanted = EnemyNames();
  for (const auto& c : CursorNames()) wanted.push_back(c);
  for (int i = 0; i < 7; ++i)
    wanted.push_back(StaffSprite(i)), wanted.push_back(StaffSprite(i) + "_icon");
  for (int i = 0; i < 6; ++i) wanted.push_back(HatSprite(i));
  for (int lo : {0, 20, 40, 60}) {
    // Item ids come in four separate runs: 0 to 9, 20 to 36, 40 to 52 and 60 to 90, which makes 71
    // icons. The ids between the runs are not asked for.
    int hi = lo == 0 ? 9 : lo == 20 ? 36 : lo == 40 ? 52 : 90;
    for (int id = lo; id <= hi; ++id) wanted.push_back(ItemIcon(id));
  }
  for (const char* n :
       {"mage_body", "shot_normal", "enemy_shot", "thunder_bolt", "wisp", "black_hole",
        "comet_explosion", "soul_ray", "beam", "shot_fragment", "orb_healing", "orb_soul", "bomb",
        "floor", "platform", "background", "icon_unknown", "ui_panel"})
    wanted.push_back(n);
  // Index 0 is a valid result, so the test is for 0 or more; a missing name gives -1.
  for (const auto& n : wanted) EXPECT_GE(Bank().Find(n), 0) << n;
  EXPECT_EQ(Bank().Find("no such sprite"), -1);
}

// The names scenes and components ask for, in the bank's order (the gallery's), and the sizes,
// pivots and flags that placing and drawing them depend on.
TEST(SpriteBank, NamesAndKeyPropertiesStay) {
  std::vector<std::string> want = {"background",     "floor", "platform",
                                   "platform_small", "wall",  "mage_body"};
  for (int i = 0; i < 7; ++i)
    want.push_back(StaffSprite(i)), want.push_back(StaffSprite(i) + "_icon");
  for (int i = 0; i < 6; ++i) want.push_back(HatSprite(i));
  for (const auto& e : EnemyNames()) want.push_back(e);
  for (const char* n : {"shot_normal",
                        "shot_homing",
                        "shot_triple",
                        "shot_explosive",
                        "shot_pierce",
                        "shot_fragment",
                        "shot_friction",
                        "enemy_shot",
                        "enemy_shot_large",
                        "enemy_cannonball",
                        "shot_normal_cb",
                        "shot_homing_cb",
                        "shot_triple_cb",
                        "shot_explosive_cb",
                        "shot_pierce_cb",
                        "shot_fragment_cb",
                        "shot_friction_cb",
                        "enemy_shot_cb",
                        "enemy_shot_large_cb",
                        "enemy_cannonball_cb",
                        "thunder_bolt",
                        "wisp",
                        "black_hole",
                        "comet_explosion",
                        "soul_ray",
                        "beam",
                        "shield",
                        "orb_healing",
                        "orb_soul",
                        "bomb",
                        "explosion",
                        "hit_burst",
                        "particle_soft",
                        "particle_dot",
                        "particle_spark",
                        "particle_star",
                        "ui_white",
                        "ui_panel",
                        "ui_button",
                        "ui_button_hover",
                        "ui_button_pressed",
                        "ui_card",
                        "ui_card_frame",
                        "ui_slider_track",
                        "ui_slider_fill",
                        "ui_slider_knob",
                        "ui_toggle_off",
                        "ui_toggle_on",
                        "ui_dropdown",
                        "ui_arrow",
                        "ui_bar_back",
                        "ui_bar_fill",
                        "ui_heart",
                        "icon_soul",
                        "icon_unknown",
                        "icon_lock",
                        "icon_reroll",
                        "ui_lvl_mark",
                        "ui_stick_base",
                        "ui_stick_knob"})
    want.push_back(n);
  for (const auto& c : CursorNames()) want.push_back(c);
  for (int lo : {0, 20, 40, 60}) {
    int hi = lo == 0 ? 9 : lo == 20 ? 36 : lo == 40 ? 52 : 90;
    for (int id = lo; id <= hi; ++id) want.push_back(ItemIcon(id));
  }
  // Compares the full lists, so a sprite added, removed, renamed or moved in the bank needs the
  // same change in want.
  EXPECT_EQ(Bank().Names(), want);

  struct Case {
    const char* name;
    int width, height;
    Vec2 pivot;
    bool rotation_invariant, additive;
  };
  // A sample across the kinds of sprite, not the whole bank. The hat's pivot takes 7 of its 96
  // pixels off 0.85, giving about 0.777.
  const Case cases[] = {
      {"background", 1920, 1080, {0.5f, 0.5f}, false, false},
      {"mage_body", 120, 140, {0.5f, 0.5f}, false, false},
      {"staff_3", 176, 64, {0.17f, 0.5f}, false, false},           // held at its foot
      {"hat_2", 96, 96, {0.5f, 0.85f - 7.0f / 96}, false, false},  // down on the head
      {"boss_1", 220, 220, {0.5f, 0.5f}, false, false},
      {"shot_normal", 64, 64, {0.5f, 0.5f}, true, false},
      {"shot_pierce", 100, 56, {0.5f, 0.5f}, false, false},  // points along its flight
      {"soul_ray", 96, 256, {0.5f, 0.5f}, false, true},
      {"particle_soft", 32, 32, {0.5f, 0.5f}, true, true},
      {"cursor_white", 50, 48, {0.5f, 0.5f}, false, false},
      {"item_77", 128, 128, {0.5f, 0.5f}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpriteImage* img = Bank().Get(c.name);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, c.width);
    EXPECT_EQ(img->height, c.height);
    EXPECT_FLOAT_EQ(img->pivot.x, c.pivot.x);
    EXPECT_FLOAT_EQ(img->pivot.y, c.pivot.y);
    // One scale for these sprites, whatever their size: at 108 pixels a unit, the 1080-pixel
    // background is 10 units tall.
    EXPECT_EQ(img->pixels_per_unit, 108.0f);
    EXPECT_EQ(img->rotation_invariant, c.rotation_invariant);
    EXPECT_EQ(img->additive, c.additive);
  }
}

// Relies on EnemyNames() listing the four families once per tier, so family 1 is at indices 1, 5
// and 9. Reordering that list would compare unrelated enemies.
TEST(SpriteBank, TiersOfOneKindLookDifferent) {
  const auto& names = EnemyNames();
  for (int family = 0; family < 4; ++family) {
    Color base = Measure(*Bank().Get(names[family])).mean;
    Color plus = Measure(*Bank().Get(names[family + 4])).mean;
    Color plus2 = Measure(*Bank().Get(names[family + 8])).mean;
    // Sum of the channel differences, from 0 to 3 for colours within 0 to 1; alpha is left out.
    auto dist = [](Color a, Color b) {
      return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    };
    SCOPED_TRACE(names[family]);
    EXPECT_GT(dist(base, plus), 0.15f);
    EXPECT_GT(dist(plus, plus2), 0.15f);
    // The first two checks don't imply this one: a red of 0.3, then 0.5, then 0.3 again passes
    // both, yet the first and last tiers would look alike.
    EXPECT_GT(dist(base, plus2), 0.15f);
    // Stronger tiers carry more ornament (spikes, crowns), so they cover more of the canvas.
    EXPECT_GT(Measure(*Bank().Get(names[family + 4])).opaque,
              Measure(*Bank().Get(names[family])).opaque);
  }
}

// Every enemy shot carries a bright rim where its outline meets the sky: a ring of pixels,
// about as bright as the sky is dark, outside the core (the white-hot centre does not count).
// The colour-blind-safe ones too.
TEST(SpriteBank, EnemyShotsHaveABrightRimThatReadsOnTheSky) {
  for (const char* name : {"enemy_shot", "enemy_shot_large", "enemy_cannonball", "enemy_shot_cb",
                           "enemy_shot_large_cb", "enemy_cannonball_cb"}) {
    SCOPED_TRACE(name);
    const SpriteImage* img = Bank().Get(name);
    ASSERT_NE(img, nullptr);
    const float cx = img->width / 2.0f, cy = img->height / 2.0f;
    int bright_outer = 0;
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x) {
        const uint8_t* p = &img->rgba[(static_cast<size_t>(y) * img->width + x) * 4];
        // Distance from the canvas centre to the pixel's centre, hence the 0.5, in half-widths. On
        // a canvas 64 wide, d > 0.5 means more than 16 pixels out.
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / (img->width / 2.0f);
        // Green weighs most and blue least: full yellow scores about 0.93 and passes the 0.7
        // limit, while pure red scores 0.21 and fails.
        const float luma = (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255;
        if (d > 0.5f && p[3] > 200 && luma > 0.7f) ++bright_outer;
      }
    // The limit grows with the canvas. At 64 wide, a closed ring one pixel thick at radius 16 has
    // roughly 100 pixels, enough to pass, while a few stray highlights are not.
    EXPECT_GT(bright_outer, img->width) << "a rim of bright pixels well out from the centre";
  }
}

// Compares red with blue inside each mean colour, so the two shots must lean to opposite sides
// whatever their brightness.
TEST(SpriteBank, MageShotsAndEnemyShotsDiffer) {
  Color mine = Measure(*Bank().Get("shot_normal")).mean;
  Color theirs = Measure(*Bank().Get("enemy_shot")).mean;
  EXPECT_GT(mine.b, mine.r);
  EXPECT_GT(theirs.r, theirs.b);
}

}  // namespace
}  // namespace sw::content

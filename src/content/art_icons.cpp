// Icons of the item cards: a badge coloured by band (common slate, rare green, epic violet,
// transcendent black and gold) with a glyph that says what the card does.
#include <cmath>
#include <vector>

#include "content/art.h"

namespace sw::content {

namespace {

// Paints the item card icons. DrawIcons walks a table of ids and glyphs and registers one callback
// per entry; the callback draws the glyph on a raster of its own, outlines it, paints the badge on
// the target and lays the glyph on top. The id alone picks the badge colours, and several ids
// share a glyph. Because the glyph stays apart until the last step, its code can cut holes with
// Erase without cutting into the badge.
enum class Glyph {
  Boot,
  Sword,
  Spring,
  Hourglass,
  HeartPlus,
  HeartFull,
  Soul,
  Shield,
  Target,
  Pierce,
  Clock,
  Wings,
  Orb,
  Leaf,
  Fang,
  Shards,
  Swords,
  Clover,
  Bolt,
  HealOrb,
  Burst,
  Shrink,
  Gear,
  Rage,
  Wisp,
  Snow,
  Fire,
  Drop,
  Cards,
  Bubble,
  Eye,
  Book,
  Dagger,
  Chip,
  Blast,
  Mushroom,
  Spiked,
  Hole,
  Ray,
  Comet,
  Beam,
  Devour,
  Skull,
  Coins,
  Helmet,
  Broken,
  Ankh,
  Ram
};

void HeartShape(Raster& r, Vec2 c, float s, const Paint& p) {
  r.FillPolygon(HeartPoints(c, s, 40), p);
}

// a is where blade and guard meet, b is where the point begins; they must differ, since d, the
// direction between them, places every part. n is d turned by a right angle and gives the widths:
// the blade narrows from 14 at a to 4 at b and ends 12 beyond it. For the plain sword, (48, 82) to
// (92, 34), the tip lands near (100, 25) and the pommel near (33, 98).
void SwordShape(Raster& r, Vec2 a, Vec2 b, Color blade) {
  Vec2 d = (b - a).Normalized(), n{-d.y, d.x};
  r.FillPolygon(std::vector<Vec2>{a + n * 7, b + n * 2, b + d * 12, b - n * 2, a - n * 7},
                Paint::Linear(a + n * 7, kWhite, a - n * 7, blade));
  r.FillCapsule(a + n * 16, a - n * 16, 4, Paint(kGold));
  r.FillCapsule(a, a - d * 18, 4.5f, Paint(kWood));
  r.FillCircle(a - d * 22, 5, Paint(kGold));
}

// s scales a bolt that is 68 high around c. The 1.3 used for the icon gives a half height of 44.2,
// so it spans about y = 20 to 108 in the 128 high raster.
void BoltShape(Raster& r, Vec2 c, float s, Color col) {
  std::vector<Vec2> p = {{c.x + 6 * s, c.y - 34 * s}, {c.x - 16 * s, c.y + 4 * s},
                         {c.x - 1 * s, c.y + 4 * s},  {c.x - 8 * s, c.y + 34 * s},
                         {c.x + 16 * s, c.y - 6 * s}, {c.x + 1 * s, c.y - 6 * s}};
  r.FillPolygon(p, Paint::Linear({c.x, c.y - 34 * s}, kWhite, {c.x, c.y + 34 * s}, col));
}

// A bar of coloured light with a white core.
void LightBar(Raster& r, Rect light, Color colour, Rect core) {
  // The core goes on second and is not trimmed to the light, so the caller must pass one that lies
  // inside. The beam's core is inset by 8 above and below, the ray's by 10 left and right.
  r.FillRect(light, Paint(colour));
  r.FillRect(core, Paint(kWhite));
}

void DrawGlyph(Raster& r, Glyph g) {
  Vec2 c{64, 64};
  // There is no default branch: a new Glyph value without a case here would draw nothing, and its
  // card would show a bare badge.
  switch (g) {
    case Glyph::Boot:
      r.FillRoundRect({44, 34, 26, 46}, 6, Paint(Rgb(150, 90, 50)));
      r.FillRoundRect({44, 68, 46, 18}, 9, Paint(Rgb(120, 70, 40)));
      r.FillPolygon(std::vector<Vec2>{{44, 40}, {18, 30}, {26, 46}, {14, 50}, {44, 58}},
                    Paint(kWhite));
      break;
    case Glyph::Sword:
      SwordShape(r, {48, 82}, {92, 34}, Rgb(170, 200, 240));
      break;
    case Glyph::Swords:
      SwordShape(r, {44, 86}, {90, 36}, Rgb(170, 200, 240));
      SwordShape(r, {84, 86}, {38, 36}, Rgb(170, 200, 240));
      break;
    case Glyph::Spring:
      for (int i = 0; i < 4; ++i)
        r.FillEllipse({64, 92.0f - i * 12}, {24, 6}, 0, Paint(Rgb(200, 200, 220)));
      r.FillPolygon(std::vector<Vec2>{{64, 18}, {88, 44}, {40, 44}}, Paint(Rgb(120, 255, 150)));
      break;
    case Glyph::Hourglass:
      // The two waist points at x = 62 and 66 leave a neck 4 wide. The wooden caps are painted
      // last and cover the glass edges at y = 28 and 100.
      r.FillPolygon(std::vector<Vec2>{{40, 28}, {88, 28}, {66, 64}, {88, 100}, {40, 100}, {62, 64}},
                    Paint(Rgb(200, 230, 255, 0.9f)));
      r.FillPolygon(std::vector<Vec2>{{48, 96}, {80, 96}, {64, 76}}, Paint(kGold));
      r.FillRoundRect({34, 22, 60, 8}, 3, Paint(kWood));
      r.FillRoundRect({34, 98, 60, 8}, 3, Paint(kWood));
      break;
    case Glyph::HeartPlus:
    case Glyph::HeartFull:
      HeartShape(r, {64, 66}, 2.3f,
                 Paint::Linear({30, 30}, Rgb(255, 130, 150), {100, 100}, Rgb(200, 20, 60)));
      if (g == Glyph::HeartPlus) {
        r.FillCapsule({92, 26}, {92, 50}, 5, Paint(kWhite));
        r.FillCapsule({80, 38}, {104, 38}, 5, Paint(kWhite));
      } else {
        r.FillStar({84, 44}, 4, 14, 4, 0, Paint(kWhite));
      }
      break;
    case Glyph::Soul:
    case Glyph::Wisp: {
      // Both glyphs share the flame and glow and differ in colour; the wisp alone also gets eyes.
      Color col = g == Glyph::Soul ? Rgb(150, 90, 255) : Rgb(40, 160, 255);
      r.Glow(c, 50, col.WithAlpha(0.6f), 1.6f);
      r.FillPolygon(std::vector<Vec2>{{64, 18}, {84, 50}, {90, 76}, {64, 104}, {38, 76}, {44, 50}},
                    Paint::Linear({64, 18}, kWhite, {64, 104}, col));
      if (g == Glyph::Wisp) {
        r.FillEllipse({56, 76}, {4, 6}, 0, Paint(kInk));
        r.FillEllipse({72, 76}, {4, 6}, 0, Paint(kInk));
      }
      break;
    }
    case Glyph::Shield:
    case Glyph::Spiked:
      // Goes under the plate, so that the spikes stick out around its edge and their inner part
      // stays hidden.
      if (g == Glyph::Spiked) r.FillStar({64, 62}, 10, 52, 36, 0, Paint(Rgb(200, 60, 60)));
      r.FillPolygon(std::vector<Vec2>{{64, 20}, {98, 32}, {94, 72}, {64, 106}, {34, 72}, {30, 32}},
                    Paint::Linear({30, 20}, Rgb(200, 210, 240), {98, 106}, Rgb(90, 100, 140)));
      r.FillPolygon(std::vector<Vec2>{{64, 32}, {86, 40}, {84, 70}, {64, 94}},
                    Paint(Rgb(255, 255, 255, 0.3f)).With(RasterBlend::Atop));
      break;
    case Glyph::Target:
      r.FillRing(c, 36, 7, Paint(Rgb(255, 80, 80)));
      r.FillRing(c, 18, 6, Paint(kWhite));
      r.FillCircle(c, 6, Paint(Rgb(255, 80, 80)));
      break;
    case Glyph::Pierce:
      for (int i = 0; i < 3; ++i) r.FillCircle({40.0f + i * 24, 64}, 9, Paint(Rgb(255, 120, 120)));
      // Painted after the three dots so that the shaft seems to run through them. It ends at x =
      // 100, under the arrowhead, whose back edge is at 94.
      r.FillCapsule({16, 64}, {100, 64}, 3.5f, Paint(kWhite));
      r.FillPolygon(std::vector<Vec2>{{112, 64}, {94, 52}, {94, 76}}, Paint(kWhite));
      break;
    case Glyph::Clock:
      r.FillCircle(c, 38, Paint(Rgb(220, 230, 255)));
      r.FillRing(c, 38, 6, Paint(kGold));
      r.FillCapsule(c, {64, 38}, 4, Paint(kInk));
      r.FillCapsule(c, {84, 70}, 4, Paint(kInk));
      break;
    case Glyph::Wings:
      // Three feathers a side, mirrored by s. Each next one sits 8 further out and 10 lower, is 4
      // shorter in half length and tilts 10 degrees more, so the tilt goes 30, 40, 50 and the wing
      // fans out.
      for (int side : {-1, 1}) {
        float s = static_cast<float>(side);
        for (int i = 0; i < 3; ++i)
          r.FillEllipse({64 + s * (22 + i * 8.0f), 56.0f + i * 10}, {24.0f - i * 4, 8},
                        s * (30.0f + i * 10), Paint(kWhite));
      }
      break;
    case Glyph::Orb:
    case Glyph::HealOrb: {
      Color col = g == Glyph::Orb ? kMagic : Rgb(255, 70, 110);
      r.Glow(c, 56, col.WithAlpha(0.7f), 1.6f);
      r.FillCircle(c, g == Glyph::Orb ? 34 : 26, Paint::Radial({54, 54}, 40, kWhite, col));
      break;
    }
    case Glyph::Leaf:
      HeartShape(r, {56, 72}, 1.8f, Paint(Rgb(255, 90, 120)));
      r.FillEllipse({88, 40}, {20, 10}, -40, Paint(Rgb(110, 230, 110)));
      break;
    case Glyph::Fang:
      r.FillPolygon(std::vector<Vec2>{{40, 28}, {60, 28}, {50, 80}}, Paint(kWhite));
      r.FillPolygon(std::vector<Vec2>{{68, 28}, {88, 28}, {78, 80}}, Paint(kWhite));
      r.FillCircle({78, 96}, 8, Paint(Rgb(220, 20, 50)));
      break;
    case Glyph::Drop:
      r.FillCircle({64, 76}, 26, Paint::Radial({56, 68}, 30, Rgb(255, 100, 120), Rgb(170, 0, 30)));
      // The triangle's lower corners, x = 40 and 88 at y = 68, fall just inside the circle, which
      // spans about 39.3 to 88.7 at that height. The outline therefore runs from point to bulb
      // without a step.
      r.FillPolygon(std::vector<Vec2>{{64, 18}, {88, 68}, {40, 68}}, Paint(Rgb(220, 30, 60)));
      break;
    case Glyph::Shards:
    case Glyph::Chip: {
      Color col = g == Glyph::Shards ? kMagic : Rgb(60, 255, 230);
      for (int i = 0; i < 6; ++i) {
        Vec2 d = Vec2::FromAngleDeg(i * 60.0f);
        // The six stars stand 60 degrees apart and each is turned 15 degrees further than the one
        // before, from 0 to 75. A four-pointed star looks the same again after 90 degrees, so no
        // two have the same tilt.
        r.FillStar(c + d * 30, 4, 12, 4, i * 15.0f, Paint(col));
      }
      r.FillCircle(c, 12, Paint(kWhite));
      break;
    }
    case Glyph::Clover:
      // Leaf centres lie 18 from the middle on the diagonals, so neighbours are about 25.5 apart.
      // That is less than two radii of 16, and the leaves overlap into one shape.
      for (int i = 0; i < 4; ++i)
        r.FillCircle(c + Vec2::FromAngleDeg(45.0f + 90 * i) * 18, 16, Paint(Rgb(80, 220, 110)));
      r.FillTaper({64, 70}, {80, 108}, 4, 2, Paint(Rgb(60, 160, 80)));
      break;
    case Glyph::Bolt:
      BoltShape(r, c, 1.3f, Rgb(255, 220, 60));
      break;
    case Glyph::Burst:
      r.FillStar(c, 8, 46, 18, 0, Paint::Radial(c, 46, kWhite, Rgb(255, 200, 60)));
      break;
    case Glyph::Shrink:
      r.FillCircle(c, 14, Paint(Rgb(255, 200, 120)));
      for (int i = 0; i < 4; ++i) {
        Vec2 d = Vec2::FromAngleDeg(45.0f + 90 * i);
        r.FillCapsule(c + d * 44, c + d * 26, 4, Paint(kWhite));
      }
      break;
    case Glyph::Gear:
      r.FillStar(c, 10, 44, 34, 0, Paint(Rgb(255, 170, 60)));
      // Erase removes paint instead of adding white, so the badge shows through the hub once the
      // glyph is laid over it.
      r.FillCircle(c, 14, Paint(kWhite).With(RasterBlend::Erase));
      break;
    case Glyph::Rage:
    case Glyph::Fire:
      r.FillPolygon(
          std::vector<Vec2>{
              {64, 14}, {84, 44}, {96, 76}, {82, 104}, {46, 104}, {32, 76}, {44, 50}, {56, 56}},
          Paint::Linear({64, 14}, Rgb(255, 240, 120), {64, 104}, Rgb(240, 60, 20)));
      if (g == Glyph::Rage) {
        r.FillCapsule({50, 74}, {60, 80}, 3, Paint(kInk));
        r.FillCapsule({78, 74}, {68, 80}, 3, Paint(kInk));
      }
      break;
    case Glyph::Snow:
      for (int i = 0; i < 3; ++i) {
        // Each stroke runs right through the centre, so three of them at 90, 150 and 210 degrees
        // make six arms.
        Vec2 d = Vec2::FromAngleDeg(i * 60.0f + 90) * 44;
        r.FillCapsule(c - d, c + d, 4.5f, Paint(Rgb(200, 245, 255)));
      }
      r.FillCircle(c, 10, Paint(kWhite));
      break;
    case Glyph::Cards:
      r.FillRoundRect({30, 30, 44, 62}, 6, Paint(Rgb(230, 230, 250)));
      r.FillRoundRect({52, 38, 44, 62}, 6, Paint(kWhite));
      r.FillStar({74, 69}, 4, 12, 5, 0, Paint(Rgb(220, 40, 80)));
      break;
    case Glyph::Bubble:
      r.FillCircle(c, 40, Paint::Radial(c, 40, Rgb(140, 240, 255, 0.2f), Rgb(170, 250, 255, 0.9f)));
      r.FillEllipse({50, 46}, {12, 6}, -35, Paint(kWhite));
      break;
    case Glyph::Eye:
      r.FillEllipse(c, {44, 24}, 0, Paint(kWhite));
      r.FillCircle(c, 17, Paint(Rgb(80, 160, 255)));
      r.FillCircle(c, 8, Paint(kInk));
      break;
    case Glyph::Book:
      r.FillRoundRect({30, 28, 68, 76}, 6, Paint(Rgb(130, 40, 60)));
      r.FillRect({38, 34, 56, 64}, Paint(Rgb(246, 236, 210)));
      r.FillRect({30, 28, 10, 76}, Paint(Rgb(100, 26, 44)));
      r.FillStar({66, 66}, 5, 14, 6, 0, Paint(kGold));
      break;
    case Glyph::Dagger:
      SwordShape(r, {50, 78}, {84, 44}, Rgb(200, 200, 220));
      r.FillCircle({92, 96}, 9, Paint(Rgb(220, 20, 50)));
      break;
    case Glyph::Blast:
      r.FillStar(c, 12, 48, 28, 0, Paint::Radial(c, 48, Rgb(255, 250, 200), Rgb(255, 100, 30)));
      break;
    case Glyph::Mushroom:
      r.FillRoundRect({52, 62, 24, 36}, 8, Paint(Rgb(250, 236, 210)));
      r.FillEllipse({64, 58}, {40, 26}, 0, Paint(Rgb(230, 50, 60)));
      // Trims the cap, an ellipse down to y = 84, to a flat lower edge at 60. The cut also takes
      // the stem between 60 and 90, which is why the stem is painted again straight after; its
      // last bit, down to 98, is left over from the first one. Spots and new stem must stay after
      // this line.
      r.FillRect({22, 60, 84, 30}, Paint(kWhite).With(RasterBlend::Erase));
      r.FillRoundRect({52, 60, 24, 36}, 8, Paint(Rgb(250, 236, 210)));
      for (Vec2 p : {Vec2{50, 44}, Vec2{74, 40}, Vec2{88, 52}}) r.FillCircle(p, 6, Paint(kWhite));
      break;
    case Glyph::Hole:
      r.Glow(c, 56, Rgb(160, 80, 255, 0.9f), 1.5f);
      r.FillRing(c, 32, 6, Paint(Rgb(220, 170, 255)));
      r.FillCircle(c, 26, Paint(Rgb(0, 0, 0)));
      break;
    case Glyph::Ray:
      LightBar(r, {48, 8, 32, 112}, Rgb(120, 240, 255, 0.6f), {58, 8, 12, 112});
      break;
    case Glyph::Comet:
      r.FillTaper({30, 30}, {76, 76}, 4, 22,
                  Paint::Linear({30, 30}, Rgb(255, 120, 40, 0.1f), {76, 76}, Rgb(255, 180, 60)));
      r.FillCircle({80, 80}, 20, Paint::Radial({76, 76}, 22, kWhite, Rgb(255, 160, 60)));
      break;
    case Glyph::Beam:
      LightBar(r, {8, 50, 112, 28}, Rgb(60, 140, 255, 0.8f), {8, 58, 112, 12});
      break;
    case Glyph::Devour:
      // A shot swallowing enemy shots: a bright orb with dark-red sparks drawn into it.
      r.FillCircle({60, 64}, 30, Paint::Radial({54, 58}, 32, kWhite, Rgb(255, 200, 60)));
      r.FillCircle({100, 40}, 8, Paint(Rgb(150, 20, 40)));
      r.FillCircle({106, 72}, 6, Paint(Rgb(150, 20, 40)));
      r.FillCircle({94, 100}, 5, Paint(Rgb(150, 20, 40)));
      break;
    case Glyph::Skull:
      r.FillCircle({64, 56}, 34, Paint(Rgb(190, 240, 160)));
      r.FillRoundRect({46, 76, 36, 24}, 6, Paint(Rgb(190, 240, 160)));
      r.FillCircle({52, 56}, 9, Paint(kInk));
      r.FillCircle({76, 56}, 9, Paint(kInk));
      break;
    case Glyph::Coins:
      // Stacks from the bottom up, y = 96, 82, 68, 54. The coins are 20 high but 14 apart, so each
      // covers the top 6 of the one below it.
      for (int i = 0; i < 4; ++i)
        r.FillEllipse({64, 96.0f - i * 14}, {30, 10}, 0,
                      Paint::Linear({34, 0}, kGold, {94, 0}, Rgb(200, 130, 20)));
      r.FillStar({88, 34}, 4, 14, 4, 0, Paint(kWhite));
      break;
    case Glyph::Helmet:
      r.FillRoundRect({28, 30, 72, 70}, 30,
                      Paint::Linear({28, 30}, Rgb(200, 200, 210), {100, 100}, Rgb(90, 90, 110)));
      r.FillRoundRect({36, 62, 56, 8}, 4, Paint(kInk));
      break;
    case Glyph::Broken:
      HeartShape(r, {64, 66}, 2.3f, Paint(Rgb(200, 20, 60)));
      // A zigzag strip cut out of the heart from top to bottom. It runs down one side and back up
      // the other, so the points must stay in this order.
      r.FillPolygon(
          std::vector<Vec2>{
              {62, 24}, {70, 48}, {56, 66}, {68, 100}, {60, 100}, {48, 66}, {62, 48}, {56, 24}},
          Paint(kWhite).With(RasterBlend::Erase));
      break;
    case Glyph::Ankh:
      r.FillRing({64, 40}, 16, 9, Paint(kGold));
      r.FillCapsule({64, 56}, {64, 108}, 6, Paint(kGold));
      r.FillCapsule({38, 66}, {90, 66}, 6, Paint(kGold));
      break;
    case Glyph::Ram:
      r.FillRoundRect({24, 44, 64, 44}, 12, Paint(Rgb(160, 120, 90)));
      r.FillPolygon(std::vector<Vec2>{{88, 44}, {110, 66}, {88, 88}}, Paint(Rgb(200, 200, 220)));
      r.FillCircle({40, 96}, 10, Paint(kInk));
      r.FillCircle({72, 96}, 10, Paint(kInk));
      break;
  }
}

struct IconDef {
  int id;
  Glyph glyph;
};

// The ids leave gaps (10 to 19, 37 to 39, 53 to 59), so an entry's position is not its id. The id
// also decides the badge: 0 and 22 both use the boot, but the first sits on slate and the second
// on green.
const IconDef kIcons[] = {
    {0, Glyph::Boot},      {1, Glyph::Sword},      {2, Glyph::Spring},     {3, Glyph::Hourglass},
    {4, Glyph::HeartPlus}, {5, Glyph::HeartFull},  {6, Glyph::Soul},       {7, Glyph::Shield},
    {8, Glyph::Target},    {9, Glyph::Pierce},     {20, Glyph::Clock},     {21, Glyph::Wings},
    {22, Glyph::Boot},     {23, Glyph::Hourglass}, {24, Glyph::HeartPlus}, {25, Glyph::Orb},
    {26, Glyph::Leaf},     {27, Glyph::Fang},      {28, Glyph::Shards},    {29, Glyph::Swords},
    {30, Glyph::Clover},   {31, Glyph::Bolt},      {32, Glyph::HealOrb},   {33, Glyph::Burst},
    {34, Glyph::Shrink},   {35, Glyph::Gear},      {36, Glyph::Rage},      {40, Glyph::HeartPlus},
    {41, Glyph::Wisp},     {42, Glyph::Gear},      {43, Glyph::Snow},      {44, Glyph::Shards},
    {45, Glyph::Fire},     {46, Glyph::Drop},      {47, Glyph::Bolt},      {48, Glyph::Cards},
    {49, Glyph::Bubble},   {50, Glyph::Eye},       {51, Glyph::Book},      {52, Glyph::Dagger},
    {60, Glyph::Bolt},     {61, Glyph::Fang},      {62, Glyph::Chip},      {63, Glyph::Drop},
    {64, Glyph::Blast},    {65, Glyph::Wings},     {66, Glyph::HeartFull}, {67, Glyph::Mushroom},
    {68, Glyph::HealOrb},  {69, Glyph::Bubble},    {70, Glyph::Spiked},    {71, Glyph::Target},
    {72, Glyph::Cards},    {73, Glyph::Clover},    {74, Glyph::Hole},      {75, Glyph::Fire},
    {76, Glyph::Ray},      {77, Glyph::Comet},     {78, Glyph::Beam},      {79, Glyph::Devour},
    {80, Glyph::Bubble},   {81, Glyph::Skull},     {82, Glyph::Coins},     {83, Glyph::Helmet},
    {84, Glyph::Broken},   {85, Glyph::Wisp},      {86, Glyph::Ankh},      {87, Glyph::Book},
    {88, Glyph::Swords},   {89, Glyph::Ram},       {90, Glyph::Snow},
};

void Badge(Raster& r, int id) {
  Color top, bottom, rim;
  // The tests run in rising order, so each branch needs just its upper limit: 36 is green, 40
  // violet, 60 gold. Any id of 60 or more ends in the last branch.
  if (id < 10) {
    top = Rgb(76, 84, 120), bottom = Rgb(36, 40, 66), rim = Rgb(200, 206, 230);
  } else if (id < 40) {
    top = Rgb(40, 120, 70), bottom = Rgb(16, 56, 34), rim = Rgb(120, 255, 140);
  } else if (id < 60) {
    top = Rgb(130, 40, 150), bottom = Rgb(56, 16, 76), rim = Rgb(255, 110, 255);
  } else {
    top = Rgb(40, 30, 20), bottom = Rgb(10, 8, 6), rim = kGold;
  }
  r.FillRoundRect({4, 4, 120, 120}, 24, Paint(rim));
  // Inset by 6 on each side, which leaves that much of the rim visible as a border.
  r.FillRoundRect({10, 10, 108, 108}, 19, Paint::Linear({0, 10}, top, {0, 118}, bottom));
  // Painted over the badge's face but before the glyph is laid on, so it warms the background and
  // not the picture.
  if (id >= 60) r.Glow({64, 64}, 60, Rgb(255, 210, 80, 0.35f), 1.6f);
}

}  // namespace

void DrawIcons(SpriteBank& bank) {
  for (const IconDef& def : kIcons) {
    // Capturing def by reference holds up after the loop, because def refers to an element of
    // kIcons, which lives as long as the program. Looping over a copy or a local table would leave
    // the callback with a dangling reference if it ran later.
    bank.Add(ItemIcon(def.id), 128, 128, [&def](Raster& r) {
      Raster glyph(128, 128);
      DrawGlyph(glyph, def.glyph);
      // Done while the glyph is alone on its raster. After merging with the badge there would be
      // no separate glyph shape left for the outline to follow.
      glyph.Outline(3, kInk);
      Badge(r, def.id);
      r.Draw(glyph);
    });
  }
}

}  // namespace sw::content

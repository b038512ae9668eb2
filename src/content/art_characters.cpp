// The mage: body, the seven staffs (held, pointing right) with their square icons, and the six
// hats.
#include <cmath>
#include <vector>

#include "content/art.h"

namespace sw::content {

namespace {

// Coordinates are pixels of the 120 x 140 canvas that DrawCharacters asks for, y down. Shapes are
// painted back to front, so the order of calls decides what covers what.
void Body(Raster& r) {
  // Robe: a flared bell with a wavy hem, lit from the upper left.
  std::vector<Vec2> robe = {{44, 66},  {76, 66},  {94, 128}, {84, 134}, {72, 130},
                            {60, 135}, {48, 130}, {36, 134}, {26, 128}};
  r.FillPolygon(robe, Paint::Linear({30, 70}, kRobe, {96, 132}, kRobeDark));
  // The lighter fold reaches y 132, a little past the wavy hem near its lower corners; Atop keeps
  // it on the robe already painted.
  r.FillPolygon(std::vector<Vec2>{{56, 70}, {64, 70}, {70, 132}, {50, 132}},
                Paint(Shade(kRobe, 1.25f).WithAlpha(0.5f)).With(RasterBlend::Atop));
  // Gold trim at the hem and the belt with its buckle.
  r.FillRect({20, 124, 80, 5}, Paint(kGold).With(RasterBlend::Atop));
  r.FillRoundRect({38, 92, 44, 7}, 3, Paint(Shade(kGold, 0.9f)));
  r.FillRoundRect({55, 90, 10, 11}, 2, Paint(kGold));
  // Sleeve and hand reaching forward (the staff sits in it).
  r.FillCapsule({70, 80}, {92, 88}, 8, Paint::Linear({70, 78}, kRobe, {92, 92}, kRobeDark));
  // The hand is 36 right of and 19 below the canvas centre (60, 70). DrawAppIcon places the staff
  // with constants of its own, so moving the hand means adjusting those too.
  r.FillCircle({96, 89}, 6, Paint(kSkin));
  // Head: face, white beard, eyes with a glint.
  r.FillCircle({60, 50}, 21, Paint::Radial({54, 44}, 26, kSkin, Shade(kSkin, 0.82f)));
  // Painted after the face, which reaches down to y 71, so the beard hides the chin; the eyes at y
  // 48 stay clear of its top edge at 56.
  r.FillPolygon(std::vector<Vec2>{{42, 56}, {78, 56}, {72, 78}, {60, 90}, {48, 78}},
                Paint::Linear({60, 56}, kWhite, {60, 90}, Rgb(200, 206, 230)));
  r.FillEllipse({52, 48}, {3.2f, 4.5f}, 0, Paint(kInk));
  r.FillEllipse({68, 48}, {3.2f, 4.5f}, 0, Paint(kInk));
  r.FillCircle({53, 46.5f}, 1.3f, Paint(kWhite));
  r.FillCircle({69, 46.5f}, 1.3f, Paint(kWhite));
  r.FillEllipse({60, 60}, {9, 3}, 0, Paint(Rgb(236, 236, 250)));  // moustache
  r.Outline(3, kInk);
}

// The colours and head shape that Staff reads; shaft also colours the trident's prongs and the
// cage's bars.
struct StaffLook {
  Color shaft, gem, glow;
  int head;  // 0 crystal, 1 vine, 2 trident, 3 cage, 4 bolt, 5 needle, 6 prism
};

// The row number is the staff number given to StaffSprite, so reordering rows changes which staff
// a sprite name shows. The loop in DrawCharacters repeats the count of 7.
const StaffLook kStaffs[7] = {
    {kWood, kMagic, kMagic, 0},
    {Rgb(96, 70, 44), Rgb(120, 255, 140), Rgb(80, 255, 120), 1},
    {Rgb(150, 110, 70), Rgb(255, 230, 90), Rgb(255, 220, 60), 2},
    {Rgb(90, 90, 104), Rgb(255, 128, 40), Rgb(255, 96, 24), 3},
    {Rgb(170, 170, 190), Rgb(255, 250, 150), Rgb(255, 240, 90), 4},
    {Rgb(200, 200, 220), Rgb(200, 120, 255), Rgb(190, 100, 255), 5},
    {Rgb(60, 40, 70), Rgb(255, 140, 230), Rgb(160, 220, 255), 6},
};

// Draws a staff along the segment from `grip_end` to `head`; `s` scales the head.
void Staff(Raster& r, const StaffLook& l, Vec2 tail, Vec2 head, float s) {
  // Everything below is laid out along dir and across it along nrm, so one routine serves both the
  // level staff and the slanted icon. For the held staff dir is (1, 0) and nrm is (0, 1), which
  // points down the canvas.
  Vec2 dir = (head - tail).Normalized();
  Vec2 nrm{-dir.y, dir.x};
  r.FillTaper(tail, head - dir * (10 * s), 4.6f * s, 5.6f * s,
              Paint::Linear(tail + nrm * 4 * s, Shade(l.shaft, 1.2f), tail - nrm * 4 * s,
                            Shade(l.shaft, 0.7f)));
  // On the held staff the band runs from x 30 to 38, and its rear end meets the grip pivot set in
  // DrawCharacters.
  r.FillCapsule(tail + dir * 22 * s, tail + dir * 30 * s, 4.6f * s, Paint(kGold));  // grip band
  Vec2 h = head - dir * (4 * s);
  // Painted before the head so that it stays behind it. On the held staff h is (136, 32), so the
  // glow spans y 6 to 58 of 64; a much larger scale would be cut off by the canvas.
  r.Glow(h, 26 * s, l.glow.WithAlpha(0.55f), 1.6f);
  switch (l.head) {
    case 0:
      r.FillPolygon(
          std::vector<Vec2>{h + dir * 14 * s, h + nrm * 8 * s, h - dir * 10 * s, h - nrm * 8 * s},
          Paint::Linear(h + nrm * 8 * s, kWhite, h - nrm * 8 * s, l.gem));
      break;
    case 1:
      // These angles do not include dir, so the gap in the vine faces the same way in both
      // pictures, while the leaf below turns with the staff.
      r.FillArc(h - dir * 4 * s, 10 * s, 3.5f * s, -200, 60, Paint(Rgb(70, 150, 70)));
      r.FillCircle(h + dir * 3 * s, 7.5f * s, Paint::Radial(h, 9 * s, kWhite, l.gem));
      r.FillEllipse(h - dir * 12 * s + nrm * 8 * s, {5 * s, 2.5f * s}, dir.AngleDeg() + 40,
                    Paint(Rgb(90, 190, 90)));
      break;
    case 2:
      r.FillCapsule(h - dir * 10 * s + nrm * 11 * s, h - dir * 10 * s - nrm * 11 * s, 2.5f * s,
                    Paint(l.shaft));
      for (float k : {-11.0f, 0.0f, 11.0f}) {
        Vec2 b = h - dir * 10 * s + nrm * k * s;
        r.FillCapsule(b, b + dir * (k == 0 ? 12.0f : 8.0f) * s, 2.4f * s, Paint(l.shaft));
        // Each gem is centred 3 * s beyond its prong's end: 12 becomes 15 in the middle, 8 becomes
        // 11 at the sides.
        r.FillCircle(b + dir * (k == 0 ? 15.0f : 11.0f) * s, 4.5f * s,
                     Paint::Radial(b + dir * 13 * s, 5 * s, kWhite, l.gem));
      }
      break;
    case 3:
      r.FillCircle(h, 9 * s, Paint::Radial(h - nrm * 2 * s, 10 * s, Rgb(255, 240, 160), l.gem));
      r.FillRing(h, 10 * s, 2.4f * s, Paint(l.shaft));
      r.FillCapsule(h - nrm * 10 * s, h + nrm * 10 * s, 1.6f * s, Paint(l.shaft));
      break;
    // The braces are needed because bolt is initialised here, and C++ forbids a jump to a later
    // label past it in the same scope.
    case 4: {
      std::vector<Vec2> bolt = {
          h - dir * 10 * s + nrm * 2 * s, h + nrm * 9 * s, h + dir * 1 * s + nrm * 2 * s,
          h + dir * 14 * s - nrm * 6 * s, h - nrm * 2 * s, h - dir * 3 * s - nrm * 4 * s};
      r.FillPolygon(bolt, Paint::Linear(h + nrm * 9 * s, kWhite, h - nrm * 6 * s, l.gem));
      break;
    }
    case 5:
      r.FillPolygon(
          std::vector<Vec2>{h + dir * 22 * s, h + nrm * 5 * s, h - dir * 8 * s, h - nrm * 5 * s},
          Paint::Linear(h + nrm * 5 * s, kWhite, h - nrm * 5 * s, l.gem));
      r.FillArc(h - dir * 6 * s, 8 * s, 2 * s, 0, 360, Paint(kGold));
      break;
    default:
      r.FillStar(h, 5, 11 * s, 5 * s, dir.AngleDeg(),
                 Paint::Linear(h - nrm * 10 * s, Rgb(255, 120, 200), h + nrm * 10 * s,
                               Rgb(120, 220, 255)));
      r.FillCircle(h, 3 * s, Paint(kWhite));
      break;
  }
}

// Draws on a 96 x 96 canvas. Any kind outside 0 to 4 gets the hood.
void Hat(Raster& r, int kind) {
  switch (kind) {
    case 0: {  // the classic pointed hat: blue, gold band and a star
      r.FillEllipse({48, 80}, {40, 9}, 0, Paint::Linear({8, 80}, kRobe, {88, 80}, kRobeDark));
      std::vector<Vec2> cone = {{24, 78}, {72, 78}, {58, 40}, {70, 10}, {44, 30}};
      r.FillPolygon(cone, Paint::Linear({26, 40}, Shade(kRobe, 1.2f), {72, 70}, kRobeDark));
      // At y 68 the cone spans only about x 28 to 68 while the band spans 22 to 74; Atop keeps the
      // excess off the clear canvas.
      r.FillRect({22, 68, 52, 8}, Paint(kGold).With(RasterBlend::Atop));
      r.FillStar({46, 52}, 5, 8, 3.5f, 0, Paint(kGold));
      break;
    }
    case 1: {  // steel helmet with a visor slit and a red plume
      // The plume goes first so that the helmet covers its root.
      r.FillCapsule({48, 24}, {60, 12}, 5, Paint(Rgb(220, 60, 60)));
      r.FillRoundRect({18, 24, 60, 60}, 26,
                      Paint::Linear({18, 24}, Rgb(220, 226, 240), {78, 84}, Rgb(100, 108, 132)));
      r.FillRoundRect({26, 52, 44, 7}, 3, Paint(kInk));
      r.FillRect({45, 24, 6, 26}, Paint(Rgb(160, 166, 190)).With(RasterBlend::Atop));
      break;
    }
    case 2: {  // beanie with a propeller
      r.FillCapsule({30, 16}, {66, 16}, 4.5f, Paint(Rgb(255, 210, 70)));
      r.FillCapsule({48, 18}, {48, 30}, 2.5f, Paint(kInk));
      r.FillCircle({48, 16}, 4, Paint(Rgb(240, 80, 80)));
      r.FillEllipse({48, 66}, {32, 30}, 0,
                    Paint::Linear({16, 40}, Rgb(240, 80, 80), {80, 80}, Rgb(150, 30, 50)));
      r.FillRect({14, 44, 68, 8}, Paint(Rgb(255, 210, 70)).With(RasterBlend::Atop));
      r.FillRect({14, 64, 68, 8}, Paint(Rgb(70, 120, 240)).With(RasterBlend::Atop));
      // Cuts the dome, which reaches y 96, flat at y 82. It must follow the stripes and precede
      // the outline, so that the cut edge is inked too.
      r.FillRect({14, 82, 68, 20}, Paint(kWhite).With(RasterBlend::Erase));
      break;
    }
    case 3: {  // top hat with a four-leaf clover: the fixed-luck hat
      r.FillEllipse({48, 80}, {38, 8}, 0, Paint(Rgb(40, 34, 52)));
      r.FillRoundRect({24, 22, 48, 58}, 4,
                      Paint::Linear({24, 22}, Rgb(80, 70, 100), {72, 80}, Rgb(30, 26, 40)));
      r.FillRect({24, 62, 48, 8}, Paint(Rgb(60, 190, 110)).With(RasterBlend::Atop));
      for (int i = 0; i < 4; ++i) {
        // Neighbouring leaves are about 7 pixels apart with a radius of 5, so they overlap into
        // one clover.
        Vec2 d = Vec2::FromAngleDeg(45.0f + 90.0f * i) * 5;
        r.FillCircle(Vec2{48, 44} + d, 5, Paint(Rgb(90, 220, 120)));
      }
      break;
    }
    case 4: {  // crown: the hat that doubles the waves
      std::vector<Vec2> crown = {{16, 80}, {16, 34}, {32, 56}, {48, 24},
                                 {64, 56}, {80, 34}, {80, 80}};
      r.FillPolygon(crown,
                    Paint::Linear({16, 24}, Rgb(255, 236, 140), {80, 80}, Rgb(210, 140, 30)));
      r.FillRect({16, 68, 64, 10}, Paint(Rgb(200, 130, 20)).With(RasterBlend::Atop));
      r.FillCircle({48, 73}, 4.5f, Paint(Rgb(230, 40, 80)));
      r.FillCircle({28, 73}, 3.5f, Paint(Rgb(60, 200, 255)));
      r.FillCircle({68, 73}, 3.5f, Paint(Rgb(60, 200, 255)));
      // These repeat the crown's three peaks and must move with them.
      for (Vec2 p : {Vec2{16, 34}, Vec2{48, 24}, Vec2{80, 34}})
        r.FillCircle(p, 4, Paint(Rgb(255, 246, 200)));
      break;
    }
    default: {  // starry hood: the free-reroll hat
      r.FillEllipse({48, 60}, {34, 34}, 0,
                    Paint::Linear({14, 26}, Rgb(150, 70, 200), {82, 94}, Rgb(70, 24, 110)));
      r.FillEllipse({48, 70}, {22, 20}, 0, Paint(Rgb(30, 12, 50)).With(RasterBlend::Atop));
      ArtRandom rnd(77);
      // Braces evaluate x before y, so the fixed seed's numbers are used in a set order. A star
      // that lands beside the hood's curve is dropped by Atop, so fewer than seven may show.
      for (int i = 0; i < 7; ++i)
        r.FillStar({rnd.Range(22, 74), rnd.Range(30, 50)}, 4, 3.5f, 1.2f, 0,
                   Paint(kGold).With(RasterBlend::Atop));
      r.FillRect({10, 86, 76, 12}, Paint(kWhite).With(RasterBlend::Erase));
      break;
    }
  }
  r.Outline(3, kInk);
}

}  // namespace

void DrawCharacters(SpriteBank& bank) {
  bank.Add("mage_body", 120, 140, Body);
  for (int i = 0; i < 7; ++i) {
    // Held staff: points right, the grip is the pivot so it turns in the mage's hand.
    auto& held = bank.Add(StaffSprite(i), 176, 64, [i](Raster& r) {
      Staff(r, kStaffs[i], {8, 32}, {140, 32}, 1.0f);
      r.Outline(2, kInk);
    });
    held.pivot = {0.17f, 0.5f};
    bank.Add(StaffSprite(i) + "_icon", 128, 128, [i](Raster& r) {
      Staff(r, kStaffs[i], {22, 106}, {96, 32}, 1.0f);
      r.Outline(3, kInk);
    });
  }
  // Each hat sits on the head by the point that the pointed hat has on its brim line (0.85 of its
  // height): the others the same height above their own lower edge, so all come down as far.
  constexpr int kLowerEdge[6] = {90, 85, 83, 89, 81, 87};
  for (int i = 0; i < 6; ++i) {
    auto& hat = bank.Add(HatSprite(i), 96, 96, [i](Raster& r) { Hat(r, i); });
    hat.pivot = {0.5f, 0.85f - static_cast<float>(kLowerEdge[0] - kLowerEdge[i]) / 96};
  }
}

}  // namespace sw::content

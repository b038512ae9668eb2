// The enemies: four families told apart by silhouette (eye-bat, wraith, horned skull, cannon
// beetle) and tiers told apart by colour and ornament: green base, ember "plus" with spikes,
// crimson "plus plus" with a golden crown and an aura, and the void-black final kind with a halo.
#include <cmath>
#include <string>
#include <vector>

#include "content/art.h"

namespace sw::content {

namespace {

// Paints the enemy sprites as stacked shapes on a raster and registers them by name in the sprite
// bank. Enemy picks one palette row by tier, lets the family's painter build the figure back to
// front with the shared helpers for eyes, brows, spikes and crowns, then outlines it and slips the
// aura underneath. The two large figures skip the palette and bring their own colours, outline and
// glow. Order matters throughout: later shapes cover earlier ones, and the big glows come after
// the outline so that they aren't traced.
struct Tier {
  Color body, eye, trim;
};
// Indexed directly by tier, so the order of the rows is meaningful and a tier must lie in 0 to 3.
const Tier kTiers[4] = {
    {Rgb(112, 204, 92), Rgb(255, 236, 90), Rgb(60, 120, 50)},
    {Rgb(246, 132, 52), Rgb(255, 60, 40), Rgb(150, 60, 20)},
    {Rgb(196, 36, 92), Rgb(255, 230, 120), kGold},
    {Rgb(30, 24, 44), Rgb(255, 255, 255), Rgb(255, 230, 140)},
};

// Every offset and radius is a fraction of s, so the eye keeps its look at any size. With s = 15
// the iris reaches about 2.7 + 9.3 = 12 from the centre and stays inside the white.
void Eye(Raster& r, Vec2 c, float s, Color iris) {
  r.FillCircle(c, s, Paint(kWhite));
  r.FillCircle(c + Vec2{s * 0.15f, s * 0.1f}, s * 0.62f,
               Paint::Radial(c, s * 0.7f, Shade(iris, 1.2f), Shade(iris, 0.6f)));
  r.FillCircle(c + Vec2{s * 0.2f, s * 0.15f}, s * 0.3f, Paint(kInk));
  r.FillCircle(c - Vec2{s * 0.25f, s * 0.3f}, s * 0.18f, Paint(kWhite));
}

// Angry slanted brow over an eye: darker tiers frown harder.
void Brow(Raster& r, Vec2 c, float s, bool left) {
  // The outer end sits higher than the end near the nose, which makes the scowl. For the skull's
  // left eye at (51, 56) with s = 9 the stroke runs from (42, 44.75) to (56.4, 49.25).
  Vec2 a = c + Vec2{left ? -s : s, -s * 1.25f};
  Vec2 b = c + Vec2{left ? s * 0.6f : -s * 0.6f, -s * 0.75f};
  r.FillCapsule(a, b, s * 0.22f, Paint(kInk));
}

// Call this before painting the body. The star's valleys lie at 0.82 of the radius, hidden under a
// body of that radius, so just the tips show: for the bat's 31 the valleys stop at 25.4 and the
// tips reach 39.7.
void Spikes(Raster& r, Vec2 c, float radius, int n, Color col, float rot) {
  r.FillStar(c, n, radius * 1.28f, radius * 0.82f, rot,
             Paint::Radial(c, radius * 1.3f, col, Shade(col, 0.6f)));
}

// base is the middle of the lower edge and w is half the width. The bat passes a base at y = 38,
// three below the top of its body at 35, so crown and body overlap without a gap.
void Crown(Raster& r, Vec2 base, float w) {
  std::vector<Vec2> p = {{base.x - w, base.y},
                         {base.x - w, base.y - w * 0.9f},
                         {base.x - w * 0.5f, base.y - w * 0.45f},
                         {base.x, base.y - w * 1.1f},
                         {base.x + w * 0.5f, base.y - w * 0.45f},
                         {base.x + w, base.y - w * 0.9f},
                         {base.x + w, base.y}};
  r.FillPolygon(p,
                Paint::Linear({base.x, base.y - w}, Rgb(255, 240, 150), base, Rgb(220, 150, 30)));
  r.FillCircle({base.x, base.y - w * 0.3f}, w * 0.16f, Paint(Rgb(80, 220, 255)));
}

void EyeBat(Raster& r, const Tier& t, int tier) {
  Vec2 c{64, 66};
  // Wings: bat membranes, bigger and more ragged at higher tiers.
  float span = 50 + tier * 3.0f;
  // sx mirrors one wing to both sides. The right tip lies at 64 + span, which is 114 at tier 0 and
  // 123 at tier 3; with the 3.5 outline that still fits the 128 wide sprite.
  for (int side : {-1, 1}) {
    float sx = static_cast<float>(side);
    std::vector<Vec2> wing = {{c.x + sx * 20, c.y - 14},         {c.x + sx * span, c.y - 30},
                              {c.x + sx * (span - 6), c.y - 4},  {c.x + sx * (span - 14), c.y + 4},
                              {c.x + sx * (span - 24), c.y + 2}, {c.x + sx * 22, c.y + 12}};
    r.FillPolygon(wing, Paint::Linear({c.x, c.y}, Shade(t.body, 0.7f), {c.x + sx * span, c.y},
                                      Shade(t.trim, 0.9f)));
  }
  if (tier >= 1) Spikes(r, c, 31, 7 + tier * 2, Shade(t.body, 0.8f), 0);
  r.FillCircle(c, 31,
               Paint::Radial({c.x - 10, c.y - 12}, 44, Shade(t.body, 1.3f), Shade(t.body, 0.62f)));
  Eye(r, {c.x, c.y - 2}, 15, t.eye);
  // The eye sits in the middle, so the tier picks the slope: down to the right for 0 and 2, down
  // to the left for 1 and 3.
  Brow(r, {c.x, c.y - 2}, 14, tier % 2 == 0);
  r.FillArc({c.x, c.y + 10}, 12, 3, 20, 160, Paint(kInk));  // grin under the eye
  if (tier >= 2) Crown(r, {c.x, c.y - 28}, 14);
}

void Wraith(Raster& r, const Tier& t, int tier) {
  Vec2 c{64, 52};
  if (tier >= 1) Spikes(r, c, 30, 5 + tier * 2, Shade(t.trim, 1.2f), 180);
  // A hooded drop with a ragged hem.
  std::vector<Vec2> body = {{30, 54},  {36, 30},  {64, 16},  {92, 30}, {98, 54},
                            {100, 96}, {88, 88},  {80, 104}, {70, 92}, {58, 106},
                            {48, 92},  {38, 104}, {28, 90}};
  r.FillPolygon(body, Paint::Linear({40, 16}, Shade(t.body, 1.3f), {80, 106}, Shade(t.body, 0.5f)));
  // Atop paints only where something is already painted, so the face can't widen the silhouette.
  r.FillEllipse({64, 54}, {24, 20}, 0,
                Paint(Rgb(16, 10, 26)).With(RasterBlend::Atop));  // dark hood face
  Eye(r, {54, 54}, 7.5f, t.eye);
  Eye(r, {74, 54}, 7.5f, t.eye);
  if (tier >= 2) Eye(r, {64, 42}, 5.5f, t.eye);
  // Clawed hands holding a dark orb.
  r.FillCircle({64, 84}, 9, Paint::Radial({62, 82}, 10, Rgb(255, 120, 160), Rgb(120, 10, 50)));
  r.FillCircle({50, 84}, 5, Paint(Shade(t.body, 0.8f)));
  r.FillCircle({78, 84}, 5, Paint(Shade(t.body, 0.8f)));
  if (tier >= 2) Crown(r, {64, 22}, 13);
}

void Skull(Raster& r, const Tier& t, int tier) {
  Vec2 c{64, 62};
  // Horns: longer and curled with each tier.
  float horn = 20 + tier * 6.0f;
  // Each horn is two tapers that meet at one point with the same size, 5, so the joint is smooth.
  // The second bends back inwards: at tier 0 the horn goes out to 38 from the centre line and
  // returns to 30, at tier 3 out to 45.2 and back to 33.6.
  for (int side : {-1, 1}) {
    float sx = static_cast<float>(side);
    r.FillTaper({c.x + sx * 22, c.y - 16}, {c.x + sx * (30 + horn * 0.4f), c.y - 28 - horn * 0.6f},
                9, 5, Paint(Rgb(236, 226, 200)));
    r.FillTaper({c.x + sx * (30 + horn * 0.4f), c.y - 28 - horn * 0.6f},
                {c.x + sx * (26 + horn * 0.2f), c.y - 30 - horn * 0.7f}, 5, 1,
                Paint(Rgb(250, 244, 226)));
  }
  if (tier >= 1) Spikes(r, c, 34, 9 + tier * 2, Shade(t.trim, 1.1f), 10);
  r.FillRoundRect(
      {c.x - 32, c.y - 30, 64, 54}, 24,
      Paint::Linear({c.x, c.y - 30}, Shade(t.body, 1.25f), {c.x, c.y + 24}, Shade(t.body, 0.6f)));
  // Jaw with teeth.
  r.FillRoundRect({c.x - 22, c.y + 14, 44, 20}, 8, Paint(Shade(t.body, 0.7f)));
  r.FillRect({c.x - 16, c.y + 18, 32, 8}, Paint(kInk));
  for (int i = 0; i < 4; ++i)
    r.FillPolygon(std::vector<Vec2>{{c.x - 16 + i * 8.0f, c.y + 18},
                                    {c.x - 8 + i * 8.0f, c.y + 18},
                                    {c.x - 12 + i * 8.0f, c.y + 24}},
                  Paint(kWhite));
  Eye(r, {c.x - 13, c.y - 6}, 9, t.eye);
  Eye(r, {c.x + 13, c.y - 6}, 9, t.eye);
  Brow(r, {c.x - 13, c.y - 6}, 9, true);
  Brow(r, {c.x + 13, c.y - 6}, 9, false);
  if (tier >= 1) Eye(r, {c.x, c.y - 22}, 5, t.eye);
  if (tier >= 2) Crown(r, {c.x, c.y - 30}, 12);
}

void Cannon(Raster& r, const Tier& t, int tier) {
  Vec2 c{64, 66};
  // Little legs, then the shell, then the barrel mouth facing forward (left).
  for (int i = 0; i < 3; ++i) {
    float x = 44 + i * 20.0f;
    r.FillTaper({x, 84}, {x - 6, 104}, 4, 2.5f, Paint(Shade(t.trim, 0.8f)));
  }
  if (tier >= 1) Spikes(r, {c.x + 6, c.y - 8}, 32, 6 + tier * 2, Shade(t.trim, 1.2f), 0);
  // The plates painted next use Atop and need the shell below them. The widest arc climbs to about
  // y = 33, past the shell's top at 36, and is cut off where nothing is painted.
  r.FillEllipse({c.x + 6, c.y}, {40, 30}, 0,
                Paint::Radial({c.x - 4, c.y - 16}, 56, Shade(t.body, 1.3f), Shade(t.body, 0.55f)));
  // Armour plates across the shell.
  for (int i = 0; i < 3; ++i)
    r.FillArc({c.x + 30, c.y + 2}, 22.0f + i * 12, 3, 150, 230,
              Paint(Shade(t.trim, 0.9f)).With(RasterBlend::Atop));
  r.FillRoundRect(
      {10, c.y - 14, 40, 26}, 8,
      Paint::Linear({10, c.y - 14}, Rgb(140, 136, 160), {10, c.y + 12}, Rgb(56, 52, 72)));
  r.FillEllipse({12, c.y - 1}, {6, 12}, 0, Paint(kInk));
  r.FillEllipse({11, c.y - 1}, {3, 7}, 0, Paint(Rgb(255, 80, 60)));
  Eye(r, {c.x + 18, c.y - 12}, 9, t.eye);
  Brow(r, {c.x + 18, c.y - 12}, 9, true);
  if (tier >= 2) Crown(r, {c.x + 16, c.y - 28}, 12);
}

void Aura(Raster& r, int tier, Color c) {
  if (tier == 2) r.Glow({64, 64}, 60, c.WithAlpha(0.55f), 1.5f, RasterBlend::Behind);
  if (tier == 3) {
    // Each Behind call goes below what is already there, so the ring is painted first to stay in
    // front of the glow.
    r.FillRing({64, 64}, 54, 4, Paint(Rgb(255, 236, 160)).With(RasterBlend::Behind));
    r.Glow({64, 64}, 60, Rgb(255, 250, 220, 0.7f), 1.4f, RasterBlend::Behind);
  }
}

void Enemy(Raster& r, int family, int tier) {
  const Tier& t = kTiers[tier];
  switch (family) {
    case 0:
      EyeBat(r, t, tier);
      break;
    case 1:
      Wraith(r, t, tier);
      break;
    case 2:
      Skull(r, t, tier);
      break;
    default:
      Cannon(r, t, tier);
      break;
  }
  // Has to run before Aura, or the line would follow the halo and glow instead of the figure.
  r.Outline(tier == 3 ? 3.5f : 3.0f, tier == 3 ? Rgb(255, 236, 160) : kInk);
  Aura(r, tier, t.body);
}

void Bomber(Raster& r) {
  Vec2 c{110, 120};
  // Arms first, then the iron body with rivets, a belt of bombs and a burning fuse on top.
  r.FillCapsule({44, 110}, {26, 150}, 13, Paint(Rgb(70, 62, 90)));
  r.FillCapsule({176, 110}, {194, 150}, 13, Paint(Rgb(70, 62, 90)));
  r.FillCircle({24, 156}, 15, Paint(Rgb(90, 82, 112)));
  r.FillCircle({196, 156}, 15, Paint(Rgb(90, 82, 112)));
  r.FillCircle(c, 78, Paint::Radial({84, 84}, 120, Rgb(120, 110, 150), Rgb(30, 24, 44)));
  for (int i = 0; i < 10; ++i) {
    Vec2 p = c + Vec2::FromAngleDeg(i * 36.0f + 18) * 66;
    r.FillCircle(p, 4, Paint(Rgb(160, 150, 190)));
  }
  r.FillArc(c, 60, 14, 20, 160, Paint(Rgb(120, 70, 40)).With(RasterBlend::Atop));
  for (int i = 0; i < 5; ++i) {
    Vec2 p = c + Vec2::FromAngleDeg(40.0f + i * 25) * 60;
    r.FillCircle(p, 9, Paint::Radial(p - Vec2{3, 3}, 10, Rgb(90, 90, 110), Rgb(16, 14, 24)));
  }
  r.FillEllipse({84, 100}, {16, 12}, -10, Paint(kInk));
  r.FillEllipse({136, 100}, {16, 12}, 10, Paint(kInk));
  r.FillCircle({86, 102}, 8, Paint::Radial({86, 102}, 9, Rgb(255, 250, 200), Rgb(255, 120, 20)));
  r.FillCircle({134, 102}, 8, Paint::Radial({134, 102}, 9, Rgb(255, 250, 200), Rgb(255, 120, 20)));
  r.FillCapsule({66, 80}, {100, 92}, 4, Paint(kInk));
  r.FillCapsule({154, 80}, {120, 92}, 4, Paint(kInk));
  r.FillRoundRect({80, 132, 60, 18}, 8, Paint(kInk));
  for (int i = 0; i < 5; ++i) r.FillRect({86.0f + i * 10, 134, 5, 7}, Paint(Rgb(255, 200, 80)));
  r.FillTaper({110, 44}, {122, 18}, 5, 3, Paint(Rgb(200, 170, 110)));
  r.Outline(4, kInk);
  r.Glow({122, 20}, 14, Rgb(255, 200, 60), 1.3f);
  r.Glow(c, 104, Rgb(255, 110, 40, 0.35f), 1.6f, RasterBlend::Behind);
}

void SlimeKing(Raster& r) {
  Vec2 c{110, 132};
  Color jelly = Rgb(90, 230, 190);
  r.FillEllipse(c, {92, 70}, 0,
                Paint::Radial({80, 100}, 120, Shade(jelly, 1.25f), Rgb(20, 110, 110)));
  // Cuts the body, which reaches down to y = 202, flat at 170. The rounded base painted next spans
  // y = 150 to 188 over the body's full width, 18 to 202, so it covers the cut and forms the foot.
  r.FillRect({14, 170, 192, 40}, Paint(kWhite).With(RasterBlend::Erase));
  r.FillRoundRect({18, 150, 184, 38}, 18,
                  Paint::Linear({0, 150}, Rgb(40, 160, 150), {0, 190}, Rgb(16, 90, 96)));
  // Smaller slimes inside: the copies it splits into.
  for (Vec2 p : {Vec2{70, 150}, Vec2{150, 150}, Vec2{110, 166}})
    r.FillEllipse(p, {20, 14}, 0, Paint(Rgb(40, 150, 140, 0.7f)).With(RasterBlend::Atop));
  r.FillEllipse({74, 96}, {26, 14}, -25, Paint(Rgb(255, 255, 255, 0.35f)).With(RasterBlend::Atop));
  Eye(r, {86, 124}, 15, Rgb(255, 80, 120));
  Eye(r, {134, 124}, 15, Rgb(255, 80, 120));
  r.FillCapsule({66, 100}, {100, 110}, 4, Paint(kInk));
  r.FillCapsule({154, 100}, {120, 110}, 4, Paint(kInk));
  // 200 to 340 degrees is the upper part of the circle, so this mouth turns down, the reverse of
  // the bat's grin at 20 to 160.
  r.FillArc({110, 150}, 18, 4, 200, 340, Paint(kInk));
  Crown(r, {110, 66}, 30);
  r.Outline(4, kInk);
  r.Glow(c, 110, Rgb(90, 255, 200, 0.3f), 1.6f, RasterBlend::Behind);
}

}  // namespace

void DrawEnemies(SpriteBank& bank) {
  // Sprites are matched to names by position, so the list needs at least 15 entries in a fixed
  // order. Tier 1 of family 2 takes entry 1 * 4 + 2 = 6, and entries 12 to 14 are added singly
  // after the loops. The lambda copies family and tier, so each callback keeps its own pair.
  const auto& names = EnemyNames();
  // Names run family by family within a tier: weak, medium, strong, cannon.
  for (int tier = 0; tier < 3; ++tier)
    for (int family = 0; family < 4; ++family)
      bank.Add(names[static_cast<size_t>(tier * 4 + family)], 128, 128,
               [=](Raster& r) { Enemy(r, family, tier); });
  bank.Add(names[12], 128, 128, [](Raster& r) { Enemy(r, 0, 3); });
  bank.Add(names[13], 220, 220, Bomber);
  bank.Add(names[14], 220, 220, SlimeKing);
}

}  // namespace sw::content

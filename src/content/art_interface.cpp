// Interface pieces: panels, buttons, cards, sliders, toggles, bars, touch sticks, small icons and
// the four cursor colours. Frames are drawn in white or light greys where the toolkit tints them.
#include <cmath>
#include <vector>

#include "content/art.h"

namespace sw::content {

namespace {

// Layers two rounded rectangles: the border colour goes down first, 1 pixel in from the picture's
// edge, then the gradient covers all but a rim `thick` pixels wide. The inner radius shrinks by
// the same amount so both corners share a centre, which needs `thick` to stay below `radius`. A
// 256x80 button with thick 3 gets a 254x78 outer shape and a 248x72 inner one.
void Frame(Raster& r, Color fill_top, Color fill_bottom, Color border, float radius, float thick) {
  float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
  r.FillRoundRect({1, 1, w - 2, h - 2}, radius, Paint(border));
  // The gradient runs over the full picture height rather than the inner rectangle, so the end
  // colours fall just under the border.
  r.FillRoundRect({1 + thick, 1 + thick, w - 2 - 2 * thick, h - 2 - 2 * thick}, radius - thick,
                  Paint::Linear({0, 0}, fill_top, {0, h}, fill_bottom));
}

// The cursor: a small magic reticle centred on its hot spot.
void Cursor(Raster& r, Color c) {
  // SetCursorColor passes this same constant to the system cursor, which keeps the dot drawn here
  // on the point that clicks.
  const Vec2 hs = kCursorHotSpot;
  r.FillRing(hs, 11, 3, Paint(c));
  for (int i = 0; i < 4; ++i) {
    // Ticks lie on the diagonals, at 45, 135, 225 and 315 degrees, outside the ring.
    Vec2 d = Vec2::FromAngleDeg(45.0f + 90.0f * i);
    r.FillCapsule(hs + d * 15, hs + d * 21, 2, Paint(c));
  }
  r.FillCircle(hs, 2.5f, Paint(c));
  // Outlining comes last so it goes round the ring, ticks and dot alike; a shape added after it
  // would have no ink edge.
  r.Outline(1.6f, kInk);
}

}  // namespace

// Adds each interface picture under the name other code asks for it by, with its pixel size and a
// function that paints it. Coordinates inside the functions are pixels of that size with y growing
// downwards. Frame follows a changed size by itself, but the literal coordinates do not and must
// be changed along with it.
void DrawInterface(SpriteBank& bank) {
  bank.Add("ui_white", 8, 8, [](Raster& r) { r.Clear(kWhite); });
  bank.Add("ui_panel", 256, 256, [](Raster& r) {
    Frame(r, Rgb(30, 26, 64, 0.94f), Rgb(16, 14, 38, 0.94f), Rgb(150, 130, 220), 22, 4);
    r.FillRoundRect({10, 10, 236, 4}, 2, Paint(Rgb(255, 255, 255, 0.12f)));
  });
  bank.Add("ui_button", 256, 80, [](Raster& r) {
    Frame(r, Rgb(90, 80, 170), Rgb(50, 42, 110), Rgb(200, 190, 255), 18, 3);
  });
  bank.Add("ui_button_hover", 256, 80,
           [](Raster& r) { Frame(r, Rgb(130, 118, 220), Rgb(72, 62, 150), kGold, 18, 4); });
  // The gradient is darker at the top, the reverse of the two raised states, so the button looks
  // pushed in.
  bank.Add("ui_button_pressed", 256, 80,
           [](Raster& r) { Frame(r, Rgb(44, 38, 100), Rgb(70, 60, 140), kGold, 18, 4); });
  bank.Add("ui_card", 240, 340,
           [](Raster& r) { Frame(r, Rgb(44, 38, 86), Rgb(20, 18, 44), kWhite, 20, 6); });
  bank.Add("ui_card_frame", 240, 340, [](Raster& r) {
    r.FillRoundRect({1, 1, 238, 338}, 20, Paint(kWhite));
    // Erasing cuts the middle out of the white shape and leaves a rim 7 pixels wide (from 1 to 8
    // on the left, 232 to 239 on the right), so a card beneath shows through.
    r.FillRoundRect({8, 8, 224, 324}, 14, Paint(kWhite).With(RasterBlend::Erase));
  });
  bank.Add("ui_slider_track", 256, 24, [](Raster& r) {
    Frame(r, Rgb(16, 14, 30), Rgb(40, 36, 70), Rgb(120, 110, 170), 11, 2);
  });
  bank.Add("ui_slider_fill", 256, 24, [](Raster& r) {
    // Same rectangle and radius as the outer shape of ui_slider_track, so the two line up when
    // drawn at one size. The radius is half the 22 pixel height, which makes the ends half
    // circles.
    r.FillRoundRect({1, 1, 254, 22}, 11,
                    Paint::Linear({0, 0}, Rgb(140, 240, 255), {0, 24}, Rgb(40, 140, 220)));
  });
  bank.Add("ui_slider_knob", 48, 48,
           [](Raster& r) {
             r.FillCircle({24, 24}, 18, Paint::Radial({18, 18}, 26, kWhite, Rgb(170, 180, 230)));
             r.Outline(3, kInk);
           })
      .rotation_invariant = true;
  bank.Add("ui_toggle_off", 64, 64, [](Raster& r) {
    Frame(r, Rgb(20, 18, 40), Rgb(40, 36, 70), Rgb(160, 150, 210), 12, 4);
  });
  bank.Add("ui_toggle_on", 64, 64, [](Raster& r) {
    Frame(r, Rgb(20, 18, 40), Rgb(40, 36, 70), kGold, 12, 4);
    // Both strokes share the middle point, so the tick has no gap at its corner.
    std::vector<Vec2> tick = {{14, 32}, {26, 46}, {50, 18}};
    r.FillCapsule(tick[0], tick[1], 5, Paint(Rgb(120, 255, 150)));
    r.FillCapsule(tick[1], tick[2], 5, Paint(Rgb(120, 255, 150)));
  });
  bank.Add("ui_dropdown", 320, 64, [](Raster& r) {
    Frame(r, Rgb(40, 36, 86), Rgb(24, 22, 54), Rgb(170, 160, 230), 14, 3);
    r.FillPolygon(std::vector<Vec2>{{280, 26}, {304, 26}, {292, 40}}, Paint(kWhite));
  });
  bank.Add("ui_arrow", 48, 48, [](Raster& r) {
    r.FillPolygon(std::vector<Vec2>{{12, 14}, {36, 14}, {24, 34}}, Paint(kWhite));
  });
  bank.Add("ui_bar_back", 256, 32, [](Raster& r) {
    Frame(r, Rgb(20, 10, 24), Rgb(44, 20, 40), Rgb(230, 220, 255), 14, 3);
  });
  bank.Add("ui_bar_fill", 256, 32, [](Raster& r) {
    // Overlaps the inner edge of ui_bar_back's border by a pixel: that border ends at 4 and this
    // starts at 3, so no gap shows between them.
    r.FillRoundRect({3, 3, 250, 26}, 12,
                    Paint::Linear({0, 3}, Rgb(255, 120, 130), {0, 29}, Rgb(190, 20, 60)));
    r.FillRoundRect({8, 6, 240, 6}, 3, Paint(Rgb(255, 255, 255, 0.35f)));
  });
  bank.Add("ui_heart", 64, 64, [](Raster& r) {
    // The curve reaches 16 units sideways and 17 down, so at scale 1.7 it spans x from about 4.8
    // to 59.2 and ends near y 58.9. That leaves room for the 3 pixel outline; a larger scale would
    // run into the edge.
    r.FillPolygon(HeartPoints({32, 30}, 1.7f, 40),
                  Paint::Linear({10, 4}, Rgb(255, 120, 140), {54, 58}, Rgb(200, 20, 60)));
    r.Outline(3, kInk);
  });
  bank.Add("icon_soul", 64, 64, [](Raster& r) {
    std::vector<Vec2> flame = {{32, 4}, {46, 24}, {52, 42}, {32, 60}, {12, 42}, {18, 24}};
    r.FillPolygon(flame, Paint::Linear({32, 4}, kWhite, {32, 60}, Rgb(150, 90, 255)));
    r.FillCircle({32, 42}, 8, Paint(Rgb(255, 255, 255, 0.8f)));
    r.Outline(3, kInk);
  });
  bank.Add("icon_unknown", 128, 128, [](Raster& r) {
    r.FillRoundRect({8, 8, 112, 112}, 22, Paint(Rgb(40, 36, 70)));
    // The hook of a question mark: from the left, over the top and 40 degrees past the right. The
    // end is given as 400, not 40, to keep the sweep increasing.
    r.FillArc({64, 50}, 20, 11, 180, 400, Paint(Rgb(200, 190, 240)));
    r.FillCapsule({64, 70}, {64, 78}, 6, Paint(Rgb(200, 190, 240)));
    r.FillCircle({64, 98}, 7, Paint(Rgb(200, 190, 240)));
    r.Outline(3, kInk);
  });
  bank.Add("icon_lock", 64, 64, [](Raster& r) {
    r.FillArc({32, 26}, 13, 6, 180, 360, Paint(Rgb(200, 200, 220)));
    // The legs start where the arc ends, at 32 - 13 = 19 and 32 + 13 = 45. They run to y 32, and
    // the body, drawn later from y 30, hides their ends.
    r.FillCapsule({19, 26}, {19, 32}, 3, Paint(Rgb(200, 200, 220)));
    r.FillCapsule({45, 26}, {45, 32}, 3, Paint(Rgb(200, 200, 220)));
    r.FillRoundRect({12, 30, 40, 28}, 6, Paint::Linear({0, 30}, kGold, {0, 58}, Rgb(190, 130, 30)));
    r.FillCircle({32, 42}, 4, Paint(kInk));
    r.Outline(2.5f, kInk);
  });
  bank.Add("icon_reroll", 128, 128, [](Raster& r) {
    r.FillArc({64, 64}, 36, 12, 200, 470, Paint(Rgb(120, 240, 255)));
    // The arrowhead sits on the arc's 200 degree end, near (30, 52); moving either angle or radius
    // means moving this triangle.
    r.FillPolygon(std::vector<Vec2>{{16, 40}, {52, 44}, {30, 72}}, Paint(Rgb(120, 240, 255)));
    r.Outline(3, kInk);
  });
  bank.Add("ui_lvl_mark", 32, 32, [](Raster& r) {
    r.FillStar({16, 16}, 4, 14, 6, 45, Paint(kGold));
    r.Outline(2, kInk);
  });
  bank.Add("ui_stick_base", 256, 256,
           [](Raster& r) {
             r.FillCircle({128, 128}, 120, Paint(Rgb(255, 255, 255, 0.12f)));
             r.FillRing({128, 128}, 118, 6, Paint(Rgb(255, 255, 255, 0.45f)));
           })
      .rotation_invariant = true;
  bank.Add("ui_stick_knob", 128, 128,
           [](Raster& r) {
             r.FillCircle(
                 {64, 64}, 52,
                 Paint::Radial({52, 52}, 64, Rgb(255, 255, 255, 0.7f), Rgb(180, 200, 255, 0.5f)));
           })
      .rotation_invariant = true;
  // The order is the colour index SetCursorColor takes and must match CursorNames(), which needs
  // at least four entries.
  const Color cursor_colours[4] = {kWhite, Rgb(90, 255, 110), Rgb(255, 236, 60), Rgb(70, 240, 255)};
  for (int i = 0; i < 4; ++i) {
    Color c = cursor_colours[i];
    // The colour is captured by value because `c` ends with each pass of the loop.
    bank.Add(CursorNames()[static_cast<size_t>(i)], 50, 48, [c](Raster& r) { Cursor(r, c); });
  }
}

}  // namespace sw::content

/*
 * Draws flat rectangles, lines, sprites and text through one SDL_Renderer, and keeps a stack of
 * clip rectangles that limits what the drawing calls reach. Sprites and text come from helpers
 * that hand out textures; either helper may be null, and its calls then draw nothing. Colour,
 * blend mode and tint are state that SDL keeps on the renderer or the texture, so each draw sets
 * what it needs first. Each PushClip needs its own PopClip.
 */
#include "platform/sdl/sdl_painter.h"

#include <cmath>

namespace sw {

void SdlPainter::FillRect(Rect r, Color c) {
  if (c.a <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a));
  SDL_FRect fr{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(renderer_, &fr);
}

// Four filled bars inside the rectangle. The side bars stop short of the top and bottom ones, so a
// translucent colour is not blended twice at the corners: 100 by 50 with t = 2 gives sides of 2 by
// 46.
void SdlPainter::StrokeRect(Rect r, Color c, float t) {
  t = std::max(t, 1.0f);
  FillRect({r.x, r.y, r.w, t}, c);
  FillRect({r.x, r.y + r.h - t, r.w, t}, c);
  FillRect({r.x, r.y + t, t, r.h - 2 * t}, c);
  FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
}

void SdlPainter::Line(Vec2 a, Vec2 b, Color c, float thickness) {
  Vec2 d = (b - a).Normalized();
  if (d.SqrMagnitude() == 0 || c.a <= 0) return;
  // Half the thickness, at right angles to the line. From (0,0) to (10,0) at thickness 4, n is
  // (0,2) and the quad spans y from -2 to 2.
  Vec2 n = Vec2{-d.y, d.x} * (std::max(thickness, 1.0f) * 0.5f);
  SDL_Color col{ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
  SDL_Vertex v[4] = {{{a.x + n.x, a.y + n.y}, col, {0, 0}},
                     {{b.x + n.x, b.y + n.y}, col, {0, 0}},
                     {{b.x - n.x, b.y - n.y}, col, {0, 0}},
                     {{a.x - n.x, a.y - n.y}, col, {0, 0}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void SdlPainter::Sprite(std::string_view sprite, Rect r, Color tint, float angle_deg) {
  if (!sprites_ || !sprites_->bank() || tint.a <= 0) return;
  const int id = sprites_->bank()->Find(sprite);
  const SdlSprites::Place* place = sprites_->Get(id);
  // This must come before Listed(id) below: Get answers null for an id out of range or a picture
  // it could not upload.
  if (!place) return;
  SDL_Texture* t = place->page;
  // A page can be shared by many sprites and keeps the last mode and tint set on it, so all three
  // are set again for every draw.
  SDL_SetTextureBlendMode(
      t, sprites_->bank()->Listed(id).additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, ColorByte(tint.r), ColorByte(tint.g), ColorByte(tint.b));
  SDL_SetTextureAlphaMod(t, ColorByte(tint.a));
  SDL_FRect dst{r.x, r.y, r.w, r.h};
  if (std::fabs(angle_deg) < 0.01f)
    SDL_RenderCopyF(renderer_, t, &place->rect, &dst);
  else
    SDL_RenderCopyExF(renderer_, t, &place->rect, &dst, angle_deg, nullptr, SDL_FLIP_NONE);
}

void SdlPainter::Text(std::string_view utf8, Rect box, const TextStyle& style) {
  if (!text_ || utf8.empty() || style.color.a <= 0) return;
  int px = std::max(1, static_cast<int>(std::lround(style.size)));
  int wrap = style.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
  // Wrapped text skips the glyph pages. Unwrapped text tries them first and falls back to a whole
  // texture when Glyphs returns null.
  const SdlText::Run* run =
      wrap ? nullptr : text_->Glyphs(utf8, px, style.bold, style.outline, style.font);
  const SdlText::Entry* e =
      run ? nullptr : text_->Get(utf8, px, style.bold, style.outline, wrap, style.font);
  if (!run && !e) return;
  const int tw = run ? run->w : e->w, th = run ? run->h : e->h;
  float x = box.x, y = box.y;
  // Text wider than its box gets a negative shift here and sticks out equally on both sides.
  if (style.align == TextAlign::Center) x += (box.w - tw) * 0.5f;
  if (style.align == TextAlign::Right) x += box.w - tw;
  if (style.valign == TextVAlign::Middle) y += (box.h - th) * 0.5f;
  if (style.valign == TextVAlign::Bottom) y += box.h - th;
  if (run) {
    // A number (a count, a timer): drawn from the glyph pages, no texture of its own.
    SDL_Color col{ColorByte(style.color.r), ColorByte(style.color.g), ColorByte(style.color.b),
                  ColorByte(style.color.a)};
    // Whole pixels keep the glyphs sharp under texture filtering.
    const float x0 = std::round(x), y0 = std::round(y);
    for (const SdlText::Run::Piece& g : run->pieces) {
      int pw = 0, ph = 0;
      SDL_QueryTexture(g.page, nullptr, nullptr, &pw, &ph);
      const float l = x0 + static_cast<float>(g.x), rt = l + static_cast<float>(g.from.w);
      const float b = y0 + static_cast<float>(g.from.h);
      // Pixels of the page to 0..1: a piece at x = 64, 16 wide, on a page of 256 runs from 0.25 to
      // 0.3125.
      const float u0 = static_cast<float>(g.from.x) / pw, v0 = static_cast<float>(g.from.y) / ph;
      const float u1 = static_cast<float>(g.from.x + g.from.w) / pw;
      const float v1 = static_cast<float>(g.from.y + g.from.h) / ph;
      SDL_Vertex v[4] = {{{l, y0}, col, {u0, v0}},
                         {{rt, y0}, col, {u1, v0}},
                         {{rt, b}, col, {u1, v1}},
                         {{l, b}, col, {u0, v1}}};
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(renderer_, g.page, v, 4, idx, 6);
    }
    return;
  }
  SDL_SetTextureColorMod(e->texture, ColorByte(style.color.r), ColorByte(style.color.g),
                         ColorByte(style.color.b));
  SDL_SetTextureAlphaMod(e->texture, ColorByte(style.color.a));
  SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(e->w), static_cast<float>(e->h)};
  SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

// Rounds the size as Text does, so both use the same pixel height; wrapping is not taken into
// account.
Vec2 SdlPainter::MeasureText(std::string_view utf8, const TextStyle& style) {
  if (!text_) return {};
  return text_->Measure(utf8, std::max(1, static_cast<int>(std::lround(style.size))), style.bold,
                        style.font);
}

// Stores the overlap with the clip below, so the top of the stack alone is the full limit:
// 80,80,50,50 inside 0,0,100,100 becomes 80,80,20,20.
void SdlPainter::PushClip(Rect r) {
  SDL_Rect c{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
             static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h))};
  if (!clips_.empty()) {
    SDL_Rect out;
    // Without overlap an empty rectangle is still pushed, which keeps the matching PopClip in
    // step.
    if (!SDL_IntersectRect(&c, &clips_.back(), &out)) out = {c.x, c.y, 0, 0};
    c = out;
  }
  clips_.push_back(c);
  SDL_RenderSetClipRect(renderer_, &clips_.back());
}

void SdlPainter::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  // A null rectangle turns clipping off once the last clip is gone.
  SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back());
}

void SdlPainter::ResetClip() {
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace sw

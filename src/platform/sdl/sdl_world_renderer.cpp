/*
 * Gathers one scene's visible components into a flat list, sorts it into painting order and walks
 * it once, turning each item into screen-space geometry. Quad appends to a single pending batch
 * and Flush submits it, so whatever is drawn by another route (lines, turned copies on a software
 * renderer) must flush first or it would land beneath items that precede it. The statistics are
 * also state: the sprite count of one Draw sets the particle thinning of the next.
 */
#include "platform/sdl/sdl_world_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/sdl/sdl_painter.h"

namespace sw {

namespace {

// The kind tells Draw which type to cast the untyped Item::source back to, so the pushing loop and
// the switch case must agree.
enum Kind : uint8_t { kSprite, kParticles, kLine, kText };

// Looks a name up only when it differs from the cached one. A negative id is never trusted as
// cached, so a name the bank lacks is searched for again on each call and is picked up once Find
// knows it.
int Resolve(const SpriteBank& bank, const std::string& name, int& id, std::string& cached) {
  if (id < 0 || cached != name) {
    id = bank.Find(name);
    cached = name;
  }
  return id;
}

bool InScene(const Component* c, const Scene* scene) {
  const GameObject* g = c->gameObject();
  return g && g->scene() == scene;
}

}  // namespace

void SdlWorldRenderer::Quad(SDL_Renderer* r, SDL_Texture* page, SDL_BlendMode blend,
                            const SDL_FPoint (&at)[4], float u0, float v0, float u1, float v1,
                            SDL_Color c) {
  // Flush draws with the stored page and blend, so it has to run before they are overwritten.
  if (page != batch_page_ || blend != batch_blend_) {
    Flush(r);
    batch_page_ = page;
    batch_blend_ = blend;
  }
  // Index of this quad's first vertex: the third quad in a batch gets b = 8 and the indices 8, 9,
  // 10 and 8, 10, 11.
  const int b = static_cast<int>(verts_.size());
  verts_.push_back({at[0], c, {u0, v0}});
  verts_.push_back({at[1], c, {u1, v0}});
  verts_.push_back({at[2], c, {u1, v1}});
  verts_.push_back({at[3], c, {u0, v1}});
  // Two triangles on the top-left to bottom-right diagonal: the software renderer takes such an
  // upright pair as one rectangle and copies it.
  indices_.insert(indices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

void SdlWorldRenderer::Flush(SDL_Renderer* r) {
  if (verts_.empty()) return;
  // Blend mode is a property of the texture, and one page may serve both additive and normal runs,
  // so it is set again for each batch.
  SDL_SetTextureBlendMode(batch_page_, batch_blend_);
  SDL_RenderGeometry(r, batch_page_, verts_.data(), static_cast<int>(verts_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  ++stats_.batches;
  verts_.clear();
  indices_.clear();
}

void SdlWorldRenderer::Draw(SDL_Renderer* r, const Scene* scene, const Camera& cam,
                            SdlSprites& sprites, SdlText& text) {
  // Last frame's crowd decides this frame's particles, so the count costs no second pass.
  const int crowd = stats_.sprites_on_screen;
  // Cleared before the bank check, so a frame without a bank reports zeros and the next one thins
  // nothing.
  stats_ = {};
  const SpriteBank* bank = sprites.bank();
  if (!bank) return;
  SDL_RendererInfo info{};
  // A failed query counts as not software, which sends turned sprites through the batch.
  software_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  items_.clear();
  for (const SpriteRenderer* s : RenderList<SpriteRenderer>::items()) {
    if (!InScene(s, scene) || s->color.a <= 0) continue;
    int id = Resolve(*bank, s->sprite, s->resolved_id_, s->resolved_name_);
    // Names that did not resolve are dropped here, so the switch below can use a sprite's or
    // particle system's id without checking it.
    if (id >= 0) items_.push_back({s->sortingOrder, id, s->sequence(), kSprite, s});
  }
  for (const ParticleSystem* p : RenderList<ParticleSystem>::items()) {
    if (!InScene(p, scene) || p->particleCount() == 0) continue;
    int id = Resolve(*bank, p->sprite, p->resolved_id_, p->resolved_name_);
    if (id >= 0) items_.push_back({p->sortingOrder, id, p->sequence(), kParticles, p});
  }
  for (const LineRenderer* l : RenderList<LineRenderer>::items())
    if (InScene(l, scene) && l->points.size() >= 2)
      items_.push_back({l->sortingOrder, -1, l->sequence(), kLine, l});
  for (const WorldText* t : RenderList<WorldText>::items())
    if (InScene(t, scene) && !t->text.empty())
      items_.push_back({t->sortingOrder, -2, t->sequence(), kText, t});
  // Lines (-1) and texts (-2) sort below any bank id, so at equal order texts are painted first,
  // then lines, then sprites and particles. For example (order 5, id 3), (5, -1) and (4, 7) come
  // out as (4, 7), (5, -1), (5, 3). The sequence settles the remaining ties, because std::sort
  // does not preserve the order of equal items.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.texture != b.texture) return a.texture < b.texture;
    return a.sequence < b.sequence;
  });

  Rect view = cam.worldRect();
  float ppu = cam.pixelsPerUnit();
  // Tests the square of half-side `radius` around the point; merely touching the view's edge
  // counts as visible.
  auto visible = [&](Vec2 c, float radius) {
    return c.x + radius >= view.x && c.x - radius <= view.x + view.w && c.y + radius >= view.y &&
           c.y - radius <= view.y + view.h;
  };
  // In a crowd, one particle system in `thin` is drawn; which ones is fixed by their order of
  // appearance, so none blinks from frame to frame.
  const uint64_t thin = crowd > kCrowdSprites
                            ? static_cast<uint64_t>((crowd + kCrowdSprites - 1) / kCrowdSprites)
                            : 1;

  for (const Item& it : items_) {
    switch (it.kind) {
      case kSprite: {
        auto* s = static_cast<const SpriteRenderer*>(it.source);
        const SpriteImage& img = bank->Listed(it.texture);
        const Transform& tr = s->transform();
        Vec3 pos = tr.renderPosition();
        Vec3 sc = tr.renderLossyScale();
        // The component's own size applies only when both sides are positive; otherwise both come
        // from the image.
        Vec2 base = (s->size.x > 0 && s->size.y > 0) ? s->size : img.worldSize();
        float ww = base.x * std::fabs(sc.x), wh = base.y * std::fabs(sc.y);
        // The longer side serves as radius. With a centred pivot the farthest corner is about 0.71
        // of it away at most, so no rotation can bring a culled sprite into view.
        if (ww <= 0 || wh <= 0 || !visible(pos.xy(), std::max(ww, wh))) {
          ++stats_.culled;
          break;
        }
        // Counted before the atlas lookup and untouched by particle thinning, so thinning cannot
        // lower the crowd figure that caused it.
        ++stats_.sprites_on_screen;
        const SdlSprites::Place* place = sprites.Get(it.texture);
        if (!place) break;
        // A flip flag and a negative scale on the same axis cancel out.
        bool fx = s->flipX != (sc.x < 0), fy = s->flipY != (sc.y < 0);
        // The pivot is mirrored with the image so that it stays on the object's position: at width
        // 100 a pivot of 0.25 spans -25 to 75, and mirrored spans -75 to 25.
        Vec2 piv{fx ? 1 - img.pivot.x : img.pivot.x, fy ? 1 - img.pivot.y : img.pivot.y};
        Vec2 sp = cam.WorldToScreen(pos.xy());
        const float w = ww * ppu, h = wh * ppu;
        // Corners about the pivot, in screen pixels (y down).
        const float l = -w * piv.x, t = -h * piv.y, rt = l + w, b = t + h;
        SDL_FPoint at[4] = {{l, t}, {rt, t}, {rt, b}, {l, b}};
        float rot = img.rotation_invariant ? 0.0f : tr.renderRotation();
        const Color col = s->color;
        const SDL_BlendMode blend = img.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (software_ && software_copies_turns && (rot != 0 || fx || fy)) {
          // The software renderer draws triangles unfiltered: a turned or mirrored sprite is
          // copied by its rotating blit, smooth as ever, between the batches.
          Flush(r);
          SDL_Texture* page = place->page;
          SDL_SetTextureBlendMode(page, blend);
          SDL_SetTextureColorMod(page, ColorByte(col.r), ColorByte(col.g), ColorByte(col.b));
          SDL_SetTextureAlphaMod(page, ColorByte(col.a));
          SDL_FRect dst{sp.x + l, sp.y + t, w, h};
          // SDL measures the centre from the corner of dst, so (-l, -t) is the pivot and falls
          // exactly on sp.
          SDL_FPoint centre{-l, -t};
          int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
          SDL_RenderCopyExF(r, page, &place->rect, &dst, -rot, &centre,
                            static_cast<SDL_RendererFlip>(flip));
          // The modulation stays on the shared page, so it is reset for later copies. The blend
          // mode needs no reset, since Flush sets its own.
          SDL_SetTextureColorMod(page, 255, 255, 255);
          SDL_SetTextureAlphaMod(page, 255);
          ++stats_.drawn;
          break;
        }
        if (rot != 0) {
          // A turn counter-clockwise in the world is clockwise on a screen whose y runs down.
          const float a = -rot * kDeg2Rad, c = std::cos(a), sn = std::sin(a);
          // For rot = 90, c is 0 and sn is -1, so the corner (10, 0) moves to (0, -10), which is
          // up on screen.
          for (SDL_FPoint& p : at) p = {p.x * c - p.y * sn, p.x * sn + p.y * c};
        }
        // Moved into place only after turning, since the rotation is about the pivot at the
        // origin.
        for (SDL_FPoint& p : at) p = {p.x + sp.x, p.y + sp.y};
        // Mirroring swaps texture coordinates and leaves the corners alone, so their order is the
        // same for every sprite.
        const float u0 = fx ? place->u1 : place->u0, u1 = fx ? place->u0 : place->u1;
        const float v0 = fy ? place->v1 : place->v0, v1 = fy ? place->v0 : place->v1;
        Quad(r, place->page, blend, at, u0, v0, u1, v1,
             {ColorByte(col.r), ColorByte(col.g), ColorByte(col.b), ColorByte(col.a)});
        ++stats_.drawn;
        break;
      }
      case kParticles: {
        auto* p = static_cast<const ParticleSystem*>(it.source);
        // `thin` is the crowd divided by kCrowdSprites, rounded up: 1200 sprites give 1, 1201 give
        // 2 and 2401 give 3. At 2, the systems with an even sequence are drawn.
        if (it.sequence % thin != 0) {
          stats_.particles_thinned += p->particleCount();
          break;
        }
        const SdlSprites::Place* place = sprites.Get(it.texture);
        if (!place) break;
        const SDL_BlendMode blend = p->additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        const ParticleSystem::Particle* ps = p->particles();
        for (int i = 0; i < p->particleCount(); ++i) {
          const auto& q = ps[i];
          // A particle without a positive lifetime takes its end size and colour.
          float t = q.lifetime > 0 ? Clamp01(q.age / q.lifetime) : 1;
          float size = (p->startSize + (p->endSize - p->startSize) * t) * q.size;
          if (size <= 0 || !visible(q.position, size)) continue;
          Color c = Color::Lerp(p->startColor, p->endColor, t);
          if (c.a <= 0) continue;
          Vec2 sp = cam.WorldToScreen(q.position);
          float px = size * ppu;
          const float x0 = sp.x - px * 0.5f, y0 = sp.y - px * 0.5f, x1 = x0 + px, y1 = y0 + px;
          SDL_FPoint at[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
          Quad(r, place->page, blend, at, place->u0, place->v0, place->u1, place->v1,
               {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)});
          ++stats_.particles;
        }
        // Counts the system once, even if each of its particles was skipped.
        ++stats_.drawn;
        break;
      }
      case kLine: {
        Flush(r);
        auto* l = static_cast<const LineRenderer*>(it.source);
        const Transform& tr = l->transform();
        size_t n = l->points.size();
        float total = 0;
        // The total length comes first so that width and colour can follow distance rather than
        // point index: points at 0, 1 and 4 get t = 0, 0.25 and 1.
        for (size_t i = 1; i < n; ++i) total += Vec2::Distance(l->points[i - 1], l->points[i]);
        std::vector<SDL_Vertex>& verts = line_verts_;
        std::vector<int>& indices = line_indices_;
        verts.clear();
        indices.clear();
        float along = 0;
        for (size_t i = 0; i < n; ++i) {
          Vec2 a = l->points[i];
          if (i > 0) along += Vec2::Distance(l->points[i - 1], a);
          // An inner point takes its direction from both neighbours, which joins the segments
          // without a gap; an end point stands in for its missing neighbour and so follows its
          // only segment.
          Vec2 prev = l->points[i > 0 ? i - 1 : i], next = l->points[i + 1 < n ? i + 1 : i];
          Vec2 d = (next - prev).Normalized();
          float t = total > 0 ? along / total : 0;
          float w = (l->startWidth + (l->endWidth - l->startWidth) * t) * 0.5f;
          Vec2 wa = l->useWorldSpace ? a : tr.RenderTransformPoint(Vec3(a)).xy();
          // The direction turned a quarter and scaled to half the width, so the two edge vertices
          // lie a full width apart.
          Vec2 nrm{-d.y * w, d.x * w};
          Color c = Color::Lerp(l->startColor, l->endColor, t);
          SDL_Color col{ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
          Vec2 s0 = cam.WorldToScreen(wa + nrm), s1 = cam.WorldToScreen(wa - nrm);
          verts.push_back({{s0.x, s0.y}, col, {0, 0}});
          verts.push_back({{s1.x, s1.y}, col, {0, 0}});
          if (i > 0) {
            // Point i owns vertices 2i and 2i + 1. At i = 1, b is 2 and the triangles are 0, 1, 2
            // and 1, 3, 2.
            int b = static_cast<int>(i) * 2;
            indices.insert(indices.end(), {b - 2, b - 1, b, b - 1, b + 1, b});
          }
        }
        // Geometry without a texture blends by the renderer's draw mode, so that is what has to be
        // set here.
        SDL_SetRenderDrawBlendMode(r, l->additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
        ++stats_.drawn;
        break;
      }
      case kText: {
        auto* w = static_cast<const WorldText*>(it.source);
        const Transform& tr = w->transform();
        Vec3 pos = tr.renderPosition();
        float h = w->size * std::fabs(tr.renderLossyScale().y);
        // The radius allows one text height per byte: four characters of height 0.5 give 2.
        // Multi-byte characters only widen the margin.
        if (h <= 0 || !visible(pos.xy(), h * std::max<size_t>(1, w->text.size()))) {
          ++stats_.culled;
          break;
        }
        // Sizes are rounded to whole pixels so the cache holds few variants of one number.
        int px = std::max(4, static_cast<int>(std::lround(h * ppu)));
        Vec2 sp = cam.WorldToScreen(pos.xy());
        const Color c = w->color;
        const SDL_Color col{ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
        // A null run means the text cannot be drawn from glyphs here, and it falls through to a
        // texture of the whole string.
        if (const SdlText::Run* run = text.Glyphs(w->text, px, w->bold, w->outline)) {
          // A number: its glyphs join the batch, so a screenful of numbers is one call.
          const float x = std::round(sp.x - run->w * 0.5f), y = std::round(sp.y - run->h * 0.5f);
          for (const SdlText::Run::Piece& g : run->pieces) {
            int pw = 0, ph = 0;
            SDL_QueryTexture(g.page, nullptr, nullptr, &pw, &ph);
            const float x0 = x + static_cast<float>(g.x), x1 = x0 + static_cast<float>(g.from.w);
            const float y1 = y + static_cast<float>(g.from.h);
            SDL_FPoint at[4] = {{x0, y}, {x1, y}, {x1, y1}, {x0, y1}};
            // Pixel rectangles become fractions of the page: a glyph at x 64, 16 wide, on a page
            // 256 wide runs from 0.25 to 0.3125.
            Quad(r, g.page, SDL_BLENDMODE_BLEND, at, static_cast<float>(g.from.x) / pw,
                 static_cast<float>(g.from.y) / ph, static_cast<float>(g.from.x + g.from.w) / pw,
                 static_cast<float>(g.from.y + g.from.h) / ph, col);
          }
          ++stats_.drawn;
          break;
        }
        const SdlText::Entry* e = text.Get(w->text, px, w->bold, w->outline);
        if (!e) break;
        const float x0 = std::round(sp.x - e->w * 0.5f), y0 = std::round(sp.y - e->h * 0.5f);
        const float x1 = x0 + static_cast<float>(e->w), y1 = y0 + static_cast<float>(e->h);
        SDL_FPoint at[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        // The batch holds just the texture pointer, so the texture has to stay alive until the
        // next Flush.
        Quad(r, e->texture, SDL_BLENDMODE_BLEND, at, 0, 0, 1, 1, col);
        ++stats_.drawn;
        break;
      }
    }
  }
  // Submits the last run; left pending, it would be drawn in the following frame.
  Flush(r);
}

}  // namespace sw

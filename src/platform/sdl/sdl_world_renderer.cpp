/*
 * Builds one sorted list of drawables each frame from the global render lists, then walks it once
 * and issues the SDL calls. Collection filters by scene and drops empty or unresolved entries;
 * culling waits until the draw pass, where sizes are known. Each entry carries a kind tag and an
 * untyped pointer, so the switch must cast back to the type that was pushed under that tag. Blend,
 * colour and alpha modulation persist on shared textures, so draws depend on what earlier ones
 * left set.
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

enum Kind : uint8_t { kSprite, kParticles, kLine, kText };

// The id and name live in the component itself, so a lookup by string happens only when the name
// changes. A negative id is never treated as cached: a name that failed is looked up again on the
// next frame.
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

void Modulate(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b));
  SDL_SetTextureAlphaMod(t, ColorByte(c.a));
}

}  // namespace

void SdlWorldRenderer::Draw(SDL_Renderer* r, const Scene* scene, const Camera& cam,
                            SdlSprites& sprites, SdlText& text) {
  // Reset before the bank check, so a frame without a bank reports zeros, not the previous frame's
  // counts.
  stats_ = {};
  const SpriteBank* bank = sprites.bank();
  if (!bank) return;
  items_.clear();
  for (const SpriteRenderer* s : RenderList<SpriteRenderer>::items()) {
    if (!InScene(s, scene) || s->color.a <= 0) continue;
    int id = Resolve(*bank, s->sprite, s->resolved_id_, s->resolved_name_);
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
  // Text takes -2 and lines -1, so at equal sorting order texts are drawn first, then lines, then
  // textured items by bank id.
  for (const WorldText* t : RenderList<WorldText>::items())
    if (InScene(t, scene) && !t->text.empty())
      items_.push_back({t->sortingOrder, -2, t->sequence(), kText, t});
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.texture != b.texture) return a.texture < b.texture;
    // std::sort is not stable; the sequence settles remaining ties so that overlapping items do
    // not swap from frame to frame.
    return a.sequence < b.sequence;
  });

  Rect view = cam.worldRect();
  float ppu = cam.pixelsPerUnit();
  // Tests a square of half-side radius around c against the view in world units; touching an edge
  // counts as visible.
  auto visible = [&](Vec2 c, float radius) {
    return c.x + radius >= view.x && c.x - radius <= view.x + view.w && c.y + radius >= view.y &&
           c.y - radius <= view.y + view.h;
  };

  for (const Item& it : items_) {
    switch (it.kind) {
      case kSprite: {
        auto* s = static_cast<const SpriteRenderer*>(it.source);
        const SpriteImage& img = bank->Get(it.texture);
        SDL_Texture* tex = sprites.Texture(it.texture);
        if (!tex) break;
        const Transform& tr = s->transform();
        Vec3 pos = tr.renderPosition();
        Vec3 sc = tr.renderLossyScale();
        // An explicit size applies only when both sides are positive; otherwise the image's own
        // world size is used.
        Vec2 base = (s->size.x > 0 && s->size.y > 0) ? s->size : img.worldSize();
        float ww = base.x * std::fabs(sc.x), wh = base.y * std::fabs(sc.y);
        // The radius is the longer full side, not half of it, because the pivot may sit at an edge
        // of the image.
        if (ww <= 0 || wh <= 0 || !visible(pos.xy(), std::max(ww, wh))) {
          ++stats_.culled;
          break;
        }
        // A negative scale mirrors the sprite, so together with the flip flag it cancels out. The
        // pivot is mirrored too: at 0.25, with a 200 pixel width, the left edge lies 50 pixels
        // left of the position, or 150 when flipped.
        bool fx = s->flipX != (sc.x < 0), fy = s->flipY != (sc.y < 0);
        Vec2 piv{fx ? 1 - img.pivot.x : img.pivot.x, fy ? 1 - img.pivot.y : img.pivot.y};
        Vec2 sp = cam.WorldToScreen(pos.xy());
        SDL_FRect dst{sp.x - ww * ppu * piv.x, sp.y - wh * ppu * piv.y, ww * ppu, wh * ppu};
        Modulate(tex, s->color);
        float rot = img.rotation_invariant ? 0.0f : tr.renderRotation();
        if (std::fabs(rot) < 0.01f && !fx && !fy) {
          SDL_RenderCopyF(r, tex, nullptr, &dst);
        } else {
          SDL_FPoint centre{ww * ppu * piv.x, wh * ppu * piv.y};
          int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
          // SDL turns clockwise for positive angles, hence the negated rotation; the centre is
          // relative to dst, which keeps the pivot fixed on screen.
          SDL_RenderCopyExF(r, tex, nullptr, &dst, -rot, &centre,
                            static_cast<SDL_RendererFlip>(flip));
        }
        ++stats_.drawn;
        break;
      }
      case kParticles: {
        auto* p = static_cast<const ParticleSystem*>(it.source);
        SDL_Texture* tex = sprites.Texture(it.texture);
        if (!tex) break;
        SDL_SetTextureBlendMode(tex, p->additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        const ParticleSystem::Particle* ps = p->particles();
        for (int i = 0; i < p->particleCount(); ++i) {
          const auto& q = ps[i];
          // A particle without a positive lifetime counts as fully aged and takes the end size and
          // colour.
          float t = q.lifetime > 0 ? Clamp01(q.age / q.lifetime) : 1;
          float size = (p->startSize + (p->endSize - p->startSize) * t) * q.size;
          if (size <= 0 || !visible(q.position, size)) continue;
          Color c = Color::Lerp(p->startColor, p->endColor, t);
          if (c.a <= 0) continue;
          Vec2 sp = cam.WorldToScreen(q.position);
          float px = size * ppu;
          SDL_FRect dst{sp.x - px * 0.5f, sp.y - px * 0.5f, px, px};
          Modulate(tex, c);
          SDL_RenderCopyF(r, tex, nullptr, &dst);
        }
        // Sprites sharing this texture never set a blend mode themselves, so the bank's mode must
        // be put back here.
        SDL_SetTextureBlendMode(
            tex, bank->Get(it.texture).additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        ++stats_.drawn;
        break;
      }
      case kLine: {
        auto* l = static_cast<const LineRenderer*>(it.source);
        const Transform& tr = l->transform();
        size_t n = l->points.size();
        float total = 0;
        // The total length lets width and colour vary by distance, not point index: points at 0, 1
        // and 4 get t = 0, 0.25 and 1.
        for (size_t i = 1; i < n; ++i) total += Vec2::Distance(l->points[i - 1], l->points[i]);
        verts_.clear();
        indices_.clear();
        float along = 0;
        for (size_t i = 0; i < n; ++i) {
          Vec2 a = l->points[i];
          if (i > 0) along += Vec2::Distance(l->points[i - 1], a);
          // Inner points take their direction from both neighbours, so adjoining segments share
          // one pair of vertices; an end point stands in for its missing neighbour.
          Vec2 prev = l->points[i > 0 ? i - 1 : i], next = l->points[i + 1 < n ? i + 1 : i];
          Vec2 d = (next - prev).Normalized();
          float t = total > 0 ? along / total : 0;
          float w = (l->startWidth + (l->endWidth - l->startWidth) * t) * 0.5f;
          Vec2 wa = l->useWorldSpace ? a : tr.RenderTransformPoint(Vec3(a)).xy();
          Vec2 nrm{-d.y * w, d.x * w};
          Color c = Color::Lerp(l->startColor, l->endColor, t);
          SDL_Color col{ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
          Vec2 s0 = cam.WorldToScreen(wa + nrm), s1 = cam.WorldToScreen(wa - nrm);
          verts_.push_back({{s0.x, s0.y}, col, {0, 0}});
          verts_.push_back({{s1.x, s1.y}, col, {0, 0}});
          if (i > 0) {
            int b = static_cast<int>(i) * 2;
            // Two triangles join the previous vertex pair to this one: at i = 1, b is 2 and the
            // indices are 0, 1, 2 and 1, 3, 2.
            indices_.insert(indices_.end(), {b - 2, b - 1, b, b - 1, b + 1, b});
          }
        }
        SDL_SetRenderDrawBlendMode(r, l->additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, nullptr, verts_.data(), static_cast<int>(verts_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        ++stats_.drawn;
        break;
      }
      case kText: {
        auto* w = static_cast<const WorldText*>(it.source);
        const Transform& tr = w->transform();
        Vec3 pos = tr.renderPosition();
        float h = w->size * std::fabs(tr.renderLossyScale().y);
        // The width is not known before rasterising, so one height per byte of text serves as the
        // radius: "120" at height 0.5 gives 1.5.
        if (h <= 0 || !visible(pos.xy(), h * std::max<size_t>(1, w->text.size()))) {
          ++stats_.culled;
          break;
        }
        // Sizes are rounded to whole pixels so the cache holds few variants of one number.
        int px = std::max(4, static_cast<int>(std::lround(h * ppu)));
        const SdlText::Entry* e = text.Get(w->text, px, w->bold, w->outline);
        if (!e) break;
        Vec2 sp = cam.WorldToScreen(pos.xy());
        // Colour is applied at draw time and is not part of the lookup, so texts differing only in
        // colour can share an entry.
        Modulate(e->texture, w->color);
        SDL_FRect dst{std::round(sp.x - e->w * 0.5f), std::round(sp.y - e->h * 0.5f),
                      static_cast<float>(e->w), static_cast<float>(e->h)};
        SDL_RenderCopyF(r, e->texture, nullptr, &dst);
        ++stats_.drawn;
        break;
      }
    }
  }
}

}  // namespace sw

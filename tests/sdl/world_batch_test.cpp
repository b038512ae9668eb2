// The world's sprites from atlas pages in batches: every sprite has its own place, a crowd is a
// few geometry calls, and a turned or mirrored sprite drawn as triangles covers what the
// renderer's own rotating copy covers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/sprite_names.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_sprites.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_world_renderer.h"

namespace sw {
namespace {

class WorldBatch : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    content::RegisterContent();
    target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    bank.Generate(nullptr);
    sprites.Bind(renderer, bank);
  }
  void TearDown() override {
    sprites.Release();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
  Scene& Load(Engine::SceneBuilder build) {
    engine.RegisterScene("batch", std::move(build));
    engine.LoadScene("batch");
    return *engine.scene();
  }
  // Draws the scene onto a black screen and returns its pixels.
  std::vector<uint8_t> Draw(SdlWorldRenderer& world) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    Camera* cam = Camera::main();
    cam->SetScreenSize(1920, 1080);
    world.Draw(renderer, engine.scene(), *cam, sprites, text);
    SDL_RenderFlush(renderer);
    const auto* p = static_cast<const uint8_t*>(target->pixels);
    return {p, p + static_cast<size_t>(target->pitch) * target->h};
  }

  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  SpriteBank bank;
  SdlSprites sprites;
  SdlText text;
  Engine engine;
};

TEST_F(WorldBatch, EverySpriteHasAPlaceOfItsOwnInAFewPages) {
  std::vector<std::pair<int, SDL_Rect>> placed;
  for (int id = 0; id < bank.count(); ++id) {
    const SdlSprites::Place* p = sprites.Get(id);
    ASSERT_NE(p, nullptr) << bank.Listed(id).name;
    EXPECT_EQ(p->rect.w, bank.Listed(id).width);
    EXPECT_EQ(p->rect.h, bank.Listed(id).height);
    int w = 0, h = 0;
    SDL_QueryTexture(p->page, nullptr, nullptr, &w, &h);
    EXPECT_TRUE(p->rect.x >= 0 && p->rect.y >= 0 && p->rect.x + p->rect.w <= w &&
                p->rect.y + p->rect.h <= h)
        << bank.Listed(id).name;
    for (const auto& [page, r] : placed) {
      if (page != p->page_index) continue;
      ASSERT_FALSE(SDL_HasIntersection(&r, &p->rect)) << id;
    }
    placed.push_back({p->page_index, p->rect});
  }
  // Large backdrops have pages of their own; everything else shares.
  EXPECT_LT(sprites.pageCount(), bank.count() / 4);
}

TEST_F(WorldBatch, ACrowdOfTintedSpritesIsAFewGeometryCalls) {
  const auto& enemies = content::EnemyNames();
  Load([&](Scene& s) {
    s.CreateObject("cam")->AddComponent<Camera>();
    for (int i = 0; i < 400; ++i) {
      GameObject* g = s.CreateObject("e");
      g->transform().SetPosition(Vec2{-8 + (i % 40) * 0.4f, -4 + (i / 40) * 0.8f});
      auto* r =
          g->AddComponent<SpriteRenderer>(enemies[static_cast<size_t>(i) % enemies.size()], 5);
      r->color = {1, 1 - (i % 3) * 0.3f, 1, 1};
    }
    // Far off: costs nothing.
    for (int i = 0; i < 100; ++i)
      s.CreateObject("far")
          ->AddComponent<SpriteRenderer>(enemies[0], 5)
          ->gameObject()
          ->transform()
          .SetPosition(Vec2{300.0f + i, 0});
  });
  SdlWorldRenderer world;
  Draw(world);
  EXPECT_EQ(world.stats().drawn, 400);
  EXPECT_EQ(world.stats().culled, 100);
  EXPECT_LE(world.stats().batches, sprites.pageCount());
}

TEST_F(WorldBatch, InACrowdParticlesThinOutAndEverySpriteStays) {
  // Three cases: a light scene, and crowds over the mark, the same systems thinned each frame.
  for (int crowd :
       {200, 2 * SdlWorldRenderer::kCrowdSprites + 100, 4 * SdlWorldRenderer::kCrowdSprites}) {
    SCOPED_TRACE(crowd);
    std::vector<ParticleSystem*> systems;
    Load([&](Scene& s) {
      s.CreateObject("cam")->AddComponent<Camera>();
      for (int i = 0; i < crowd; ++i)
        s.CreateObject("e")
            ->AddComponent<SpriteRenderer>(content::EnemyNames()[0], 5)
            ->gameObject()
            ->transform()
            .SetPosition(Vec2{-8 + (i % 80) * 0.2f, -4 + (i / 80) * 0.1f});
      for (int i = 0; i < 40; ++i) {
        auto* p = s.CreateObject("burst")->AddComponent<ParticleSystem>();
        p->sprite = bank.Names()[0];
        p->playOnAwake = false;
        systems.push_back(p);
      }
    });
    for (ParticleSystem* p : systems) p->Emit(10);
    SdlWorldRenderer world;
    Draw(world);  // the first frame learns how crowded the screen is
    std::vector<int> drawn_before;
    for (int frame = 0; frame < 2; ++frame) {
      Draw(world);
      EXPECT_EQ(world.stats().sprites_on_screen, crowd);
      EXPECT_EQ(world.stats().particles + world.stats().particles_thinned, 400);
      if (crowd <= SdlWorldRenderer::kCrowdSprites) {
        EXPECT_EQ(world.stats().particles_thinned, 0);
      } else {
        // About the share of the mark in the crowd: no more, and not much less.
        const int share = 400 * SdlWorldRenderer::kCrowdSprites / crowd;
        EXPECT_LE(world.stats().particles, share + 10);
        EXPECT_GE(world.stats().particles, share / 2);
      }
      drawn_before.push_back(world.stats().particles);
    }
    EXPECT_EQ(drawn_before[0], drawn_before[1]) << "the same systems each frame";
  }
}

TEST_F(WorldBatch, TurnedAndMirroredSpritesAsTrianglesCoverWhatTheirCopiesCover) {
  struct Case {
    float rotation;
    bool flip_x, flip_y;
  };
  for (Case c : {Case{30, false, false}, Case{-75, false, false}, Case{0, true, false},
                 Case{0, false, true}, Case{140, true, false}}) {
    SCOPED_TRACE(c.rotation);
    Load([&](Scene& s) {
      s.CreateObject("cam")->AddComponent<Camera>();
      GameObject* g = s.CreateObject("shape");
      g->transform().SetPosition(Vec2{1.5f, -0.5f});
      g->transform().SetRotation(c.rotation);
      auto* r = g->AddComponent<SpriteRenderer>(content::EnemyNames()[3], 5);
      r->size = {4, 2};  // long, so a wrong turn shows
      r->flipX = c.flip_x;
      r->flipY = c.flip_y;
    });
    SdlWorldRenderer copies, triangles;
    triangles.software_copies_turns = false;
    const std::vector<uint8_t> a = Draw(copies), b = Draw(triangles);
    long covered = 0, differ = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
      const int da = a[i] + a[i + 1] + a[i + 2], db = b[i] + b[i + 1] + b[i + 2];
      covered += da > 60;
      differ += std::abs(da - db) > 150;
    }
    ASSERT_GT(covered, 20000);
    // Filtering differs at the edges; a wrong turn or mirror would differ over half the shape.
    EXPECT_LT(differ, covered / 12) << differ << " of " << covered;
  }
}

}  // namespace
}  // namespace sw

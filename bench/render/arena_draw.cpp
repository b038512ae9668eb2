// Drawing a crowded arena (500 enemies, 3,000 shots, 200 damage numbers) through the engine's
// components and renderer, against the same number of plain textured quads sent to SDL directly,
// both on the headless 1920 x 1080 software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/sprite_names.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/loop/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_sprites.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/video.h"

namespace {

// The numbers fill a grid of 20 columns, so 200 of them make 10 rows.
constexpr int kEnemies = 500, kShots = 3000, kNumbers = 200;
const char* kShotNames[] = {"shot_normal",    "shot_homing", "shot_triple",
                            "shot_explosive", "enemy_shot",  "enemy_shot_large"};

// One sprite to draw, with its centre in world units. The raw run uses the position and scale but
// leaves the rotation out, since its quads stay axis-aligned.
struct Placed {
  std::string sprite;
  sw::Vec2 at;
  float scale, rotation;
};

// One fixed layout shared by both runs.
std::vector<Placed> Layout() {
  // Reseeding on every call makes both benchmarks get the same list. The order of the random calls
  // below is part of the layout: adding or moving one shifts everything drawn after it.
  sw::Random::Seed(7);
  std::vector<Placed> out;
  const auto& enemies = sw::content::EnemyNames();
  for (int i = 0; i < kEnemies; ++i)
    out.push_back({enemies[static_cast<size_t>(sw::Random::Range(0, 13))],
                   {sw::Random::Range(-8.5f, 8.5f), sw::Random::Range(-3.0f, 4.6f)},
                   0.7f,
                   0});
  // Relies on the integer range leaving out its upper bound, because kShotNames has six entries, 0
  // to 5.
  for (int i = 0; i < kShots; ++i)
    out.push_back({kShotNames[sw::Random::Range(0, 6)],
                   {sw::Random::Range(-8.8f, 8.8f), sw::Random::Range(-4.8f, 4.8f)},
                   1.0f,
                   sw::Random::Range(0.0f, 360.0f)});
  return out;
}

// Fastest frame of each run in seconds; 0 means not measured yet.
double g_engine = 0, g_raw = 0;

// Times each call of draw and keeps the minimum in best, which the caller must start at 0. Frames
// of 12, 10 and 11 ms leave 10 ms.
template <class F>
void Time(benchmark::State& state, double& best, F&& draw) {
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    draw();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (best == 0 || s < best) best = s;
  }
}

void BM_EngineArena(benchmark::State& state) {
  sw::Engine engine;
  sw::Video video;
  sw::VideoSettings vs;
  vs.headless = true;
  video.Open(vs);
  std::vector<Placed> layout = Layout();
  // The builder holds layout by reference, so the scene has to be loaded while this function is
  // still running.
  engine.RegisterScene("arena", [&](sw::Scene& s) {
    s.CreateObject("cam")->AddComponent<sw::Camera>();
    s.CreateObject("sky")->AddComponent<sw::SpriteRenderer>("background", -100);
    auto* floor = s.CreateObject("floor");
    floor->transform().SetPosition(sw::Vec2{0, -4.25f});
    floor->AddComponent<sw::SpriteRenderer>("floor", -10);
    for (const Placed& p : layout) {
      auto* g = s.CreateObject(p.sprite);
      g->transform().SetPosition(p.at);
      g->transform().SetRotation(p.rotation);
      g->transform().SetLocalScale({p.scale, p.scale, 1});
      g->AddComponent<sw::SpriteRenderer>(p.sprite, 5);
    }
    for (int i = 0; i < kNumbers; ++i) {
      auto* g = s.CreateObject("damage");
      // Integer division picks the row: i = 47 is column 7, row 2, placed at x = -8 + 5.6 = -2.4
      // and y = -3 + 1.4 = -1.6.
      g->transform().SetPosition(sw::Vec2{-8 + (i % 20) * 0.8f, -3 + (i / 20) * 0.7f});
      // The texts run from 3 to 42, so 40 different strings are each shown five times.
      g->AddComponent<sw::WorldText>()->text = std::to_string(3 + i % 40);
    }
  });
  engine.LoadScene("arena");
  video.Render(engine.scene());  // warm the text cache
  Time(state, g_engine, [&] { video.Render(engine.scene()); });
}

void BM_RawQuads(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  sw::SpriteBank bank;
  bank.Generate();
  sw::SdlSprites sprites;
  sprites.Upload(r, bank);
  sw::SdlText text;
  text.Open(r);
  std::vector<Placed> layout = Layout();
  struct Quad {
    SDL_Texture* t;
    SDL_FRect dst;
  };
  std::vector<Quad> quads;
  // Pixels per world unit: 1080 / 108 makes the view 10 units high.
  float ppu = 108;
  // Turns a world position into a pixel rectangle. The world's origin is the screen's centre and
  // its y axis points up, so y is subtracted: the floor at y = -4.25 is centred on pixel row 540 +
  // 459 = 999. The name must be in the bank.
  auto place = [&](const std::string& name, sw::Vec2 at, float scale) {
    const sw::SpriteImage* img = bank.Get(name);
    float w = img->width / img->pixels_per_unit * scale * ppu,
          h = img->height / img->pixels_per_unit * scale * ppu;
    quads.push_back({sprites.Texture(bank.Find(name)),
                     {960 + at.x * ppu - w / 2, 540 - at.y * ppu - h / 2, w, h}});
  };
  // Quads are painted in the order they are added, so the background goes first and the numbers
  // last.
  place("background", {0, 0}, 1);
  place("floor", {0, -4.25f}, 1);
  for (const Placed& p : layout) place(p.sprite, p.at, p.scale);
  for (int i = 0; i < kNumbers; ++i) {
    // The quads only borrow these textures, so text and sprites must stay open until the timing
    // ends.
    const sw::SdlText::Entry* e = text.Get(std::to_string(3 + i % 40), 49, true, true);
    if (e)
      quads.push_back({e->texture,
                       {960 + (-8 + (i % 20) * 0.8f) * ppu, 540 - (-3 + (i / 20) * 0.7f) * ppu,
                        static_cast<float>(e->w), static_cast<float>(e->h)}});
  }
  // All lookups and placement are done before this point, which leaves only SDL's own drawing in
  // the timed part.
  Time(state, g_raw, [&] {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Quad& q : quads) SDL_RenderCopyF(r, q.t, nullptr, &q.dst);
    // SDL may queue draw calls; flushing makes it carry them out before the clock is read.
    SDL_RenderFlush(r);
  });
  // Textures go before the renderer that made them, and the renderer before the surface it draws
  // into.
  text.Close();
  sprites.Release();
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}

BENCHMARK(BM_EngineArena)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawQuads)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  sw::content::RegisterContent();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A benchmark left out by a command-line filter keeps its time at 0, and the summary is then
  // skipped rather than dividing by it.
  if (g_engine > 0 && g_raw > 0)
    std::printf(
        "arena draw: engine %.2f ms, plain quads %.2f ms, ratio %.2f (target: at most 1.5)\n",
        g_engine * 1000, g_raw * 1000, g_engine / g_raw);
  return 0;
}

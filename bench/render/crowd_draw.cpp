// Drawing a crowded arena in a real 1280 x 720 window on one core: the game's world renderer
// with N enemies of every kind (turning bodies with upright pictures, bobbing, some flashing),
// their damage numbers and particles, and 3,000 turning shots, against the floor: the same
// sprites, tints and turns from the atlas in one SDL_RenderGeometry call a page, plus the present,
// in the same window and renderer. For the software renderer and the default one it finds the
// largest N whose frame p99 stays under 16.7 ms (60 fps) and gives the ratio there.
//   bench_crowd_draw           the full measurement (make bench)
//   bench_crowd_draw --smoke   a few frames of a small crowd (the ctest run)
//   bench_crowd_draw --screenshots DIR   also writes the game's and the floor's frame at 1,000
//                                        enemies of each renderer to DIR, to look at
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../real_display.h"
#include "content/content.h"
#include "content/particle_effects.h"
#include "content/sprite_names.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/sdl_sprites.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_world_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720, kShots = 3000;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// Plain pointers to objects the scene made, usable only as long as the scene lives. bodies[i] and
// pictures[i] are the same enemy.
struct Crowd {
  std::vector<sw::GameObject*> bodies, pictures, shots;
  std::vector<sw::WorldText*> numbers;
};

// The arena with n enemies, their numbers and particles, and the shots.
Crowd Build(sw::Scene& s, int n) {
  // A fixed seed places a crowd of n the same way under both renderers, so their figures can be
  // compared.
  sw::Random::Seed(7);
  Crowd c;
  auto* cam = s.CreateObject("cam")->AddComponent<sw::Camera>();
  cam->SetScreenSize(kWidth, kHeight);
  s.CreateObject("sky")->AddComponent<sw::SpriteRenderer>("background", -100);
  auto* floor = s.CreateObject("floor");
  floor->transform().SetPosition(sw::Vec2{0, -4.25f});
  floor->AddComponent<sw::SpriteRenderer>("floor", -10);
  const auto& kinds = sw::content::EnemyNames();
  const auto& mage_shots = sw::content::MageShotNames();
  const auto& enemy_shots = sw::content::EnemyShotNames();
  for (int i = 0; i < n; ++i) {
    sw::GameObject* body = s.CreateObject("enemy");
    body->transform().SetPosition(
        sw::Vec2{sw::Random::Range(-8.5f, 8.5f), sw::Random::Range(-3.5f, 4.5f)});
    // The picture is a child of the body, so it follows the body's place while its own rotation
    // can be set back to upright.
    sw::GameObject* picture = s.CreateObject("Picture", body);
    auto* look =
        picture->AddComponent<sw::SpriteRenderer>(kinds[static_cast<size_t>(i) % kinds.size()], 20);
    look->size = {0.8f, 0.8f};
    c.bodies.push_back(body);
    c.pictures.push_back(picture);
    // One enemy in five carries a number and one in ten particles: 1,000 enemies have 200 numbers
    // and 100 particle systems.
    if (i % 5 == 0) {
      auto* t = s.CreateObject("damage", body)->AddComponent<sw::WorldText>();
      t->text = std::to_string(3 + i % 97);
      t->gameObject()->transform().SetLocalPosition({0, 0.6f, 0});
      c.numbers.push_back(t);
    }
    if (i % 10 == 0) {
      auto* p = s.CreateObject("blood", body)->AddComponent<sw::ParticleSystem>();
      sw::content::ConfigureParticles(*p, sw::content::ParticleEffect::Hit);
      // Set after the effect's own settings so that these win: the particles keep coming for the
      // whole measurement.
      p->looping = true;
      p->emissionRate = 30;
    }
  }
  for (int i = 0; i < kShots; ++i) {
    // Every third shot takes an enemy's picture and the others a mage's, so the pictures are mixed
    // along the list rather than grouped.
    const auto& names = i % 3 == 0 ? enemy_shots : mage_shots;
    sw::GameObject* g = s.CreateObject("shot");
    g->transform().SetPosition(
        sw::Vec2{sw::Random::Range(-8.8f, 8.8f), sw::Random::Range(-4.8f, 4.8f)});
    g->transform().SetRotation(sw::Random::Range(0.0f, 360.0f));
    g->AddComponent<sw::SpriteRenderer>(names[static_cast<size_t>(i) % names.size()], 40);
    c.shots.push_back(g);
  }
  return c;
}

// One frame of life: bodies turn and bob (pictures stay upright), some enemies flash, numbers
// change, shots fly and turn; particles move with the engine's frame.
void Animate(Crowd& c, long frame) {
  for (size_t i = 0; i < c.bodies.size(); ++i) {
    sw::Transform& t = c.bodies[i]->transform();
    // Swings up to 20 degrees either way. Adding the index shifts the phase, so the crowd does not
    // move as one.
    t.SetRotation(std::sin(frame * 0.05f + i) * 20);
    // The sine is added to the position each frame, so the steps cancel out over a period and the
    // body bobs within about 0.1 units instead of drifting off.
    t.SetPosition(t.position().xy() + sw::Vec2{0, std::sin(frame * 0.2f + i) * 0.01f});
    // Has to follow the body's turn above, which would otherwise tilt the child along with it.
    c.pictures[i]->transform().SetRotation(0);
    auto* look = c.pictures[i]->GetComponent<sw::SpriteRenderer>();
    // Each enemy is red in one frame out of seven, and about a seventh of the crowd is red in any
    // frame.
    look->color = (i + frame) % 7 == 0 ? sw::Color{1, 0.3f, 0.3f, 1} : sw::Color::White();
  }
  // Each number gets a new text every frame, from 0 to 998, so text drawing cannot live off an
  // unchanged string. Number 2 in frame 10 shows 70 + 26 = 96.
  for (size_t i = 0; i < c.numbers.size(); ++i)
    c.numbers[i]->text = std::to_string((frame * 7 + static_cast<long>(i) * 13) % 999);
  for (size_t i = 0; i < c.shots.size(); ++i) {
    sw::Transform& t = c.shots[i]->transform();
    sw::Vec2 p = t.position().xy() + sw::Vec2{0.03f, 0};
    // Shots leaving on the right come back on the left, so all of them stay in view and the load
    // does not fall with time.
    if (p.x > 8.8f) p.x = -8.8f;
    t.SetPosition(p);
    t.SetRotation(t.rotation() + 3);
  }
}

// The floor: every sprite, particle and digit of the frame as one quad of the atlas, in one
// geometry call a page.
struct Floor {
  // The three lists run in parallel: verts[k] and indices[k] belong to pages[k].
  std::vector<SDL_Texture*> pages;
  std::vector<std::vector<SDL_Vertex>> verts;
  std::vector<std::vector<int>> indices;
  // Appends one quad to the batch of its page, opening a batch when the page is new. The corners
  // must come as top left, top right, bottom right, bottom left, to match the texture corners
  // given below. Grouping by page gives up the drawing order between sprites of different pages.
  void Add(SDL_Texture* page, const SDL_FPoint (&at)[4], float u0, float v0, float u1, float v1,
           SDL_Color col) {
    size_t k = std::find(pages.begin(), pages.end(), page) - pages.begin();
    if (k == pages.size()) {
      pages.push_back(page);
      verts.emplace_back();
      indices.emplace_back();
    }
    // Indices count from the page's first vertex, so the second quad starts at 4 and adds the
    // triangles 4, 5, 6 and 4, 6, 7.
    int b = static_cast<int>(verts[k].size());
    verts[k].insert(verts[k].end(), {{at[0], col, {u0, v0}},
                                     {at[1], col, {u1, v0}},
                                     {at[2], col, {u1, v1}},
                                     {at[3], col, {u0, v1}}});
    indices[k].insert(indices[k].end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
};

// Collects the quads from the same render lists that hold the scene's sprites, particles and
// texts. The sorting into pages is done here, ahead of the floor's clock, so the floor is charged
// only for its SDL calls.
Floor MakeFloor(const sw::Camera& cam, sw::SdlSprites& sprites, sw::SdlText& text) {
  Floor f;
  const sw::SpriteBank& bank = *sprites.bank();
  const float ppu = cam.pixelsPerUnit();
  for (const sw::SpriteRenderer* s : sw::RenderList<sw::SpriteRenderer>::items()) {
    const int id = bank.Find(s->sprite);
    const sw::SdlSprites::Place* pl = sprites.Get(id);
    // A sprite without a place in the atlas is left out.
    if (!pl) continue;
    const sw::SpriteImage& img = bank.Listed(id);
    // A width of 0 or less means the image's own size in world units.
    sw::Vec2 size = s->size.x > 0 ? s->size : img.worldSize();
    const float w = size.x * ppu, h = size.y * ppu;
    sw::Vec2 sp = cam.WorldToScreen(s->transform().position().xy());
    const float rot = img.rotation_invariant ? 0 : s->transform().rotation();
    // Screen y runs downwards, so the angle is negated to keep the turn in the world's sense. At
    // 90 degrees the corner maths sends a point to the right of the centre to a point above it.
    const float a = -rot * sw::kDeg2Rad, c = std::cos(a), sn = std::sin(a);
    SDL_FPoint at[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    for (SDL_FPoint& p : at) p = {p.x * c - p.y * sn + sp.x, p.x * sn + p.y * c + sp.y};
    f.Add(pl->page, at, pl->u0, pl->v0, pl->u1, pl->v1, {255, 255, 255, 255});
  }
  for (const sw::ParticleSystem* p : sw::RenderList<sw::ParticleSystem>::items()) {
    const sw::SdlSprites::Place* pl = sprites.Get(bank.Find(p->sprite));
    if (!pl) continue;
    for (int i = 0; i < p->particleCount(); ++i) {
      sw::Vec2 sp = cam.WorldToScreen(p->particles()[i].position);
      // Half the side in pixels: a start size of 0.2, a particle size of 0.5 and 72 pixels per
      // unit give 3.6.
      const float half = p->startSize * p->particles()[i].size * ppu * 0.5f;
      SDL_FPoint at[4] = {{sp.x - half, sp.y - half},
                          {sp.x + half, sp.y - half},
                          {sp.x + half, sp.y + half},
                          {sp.x - half, sp.y + half}};
      f.Add(pl->page, at, pl->u0, pl->v0, pl->u1, pl->v1, {255, 200, 200, 200});
    }
  }
  for (const sw::WorldText* t : sw::RenderList<sw::WorldText>::items()) {
    // World size turned into whole pixels, never below 4.
    const int px = std::max(4, static_cast<int>(std::lround(t->size * ppu)));
    const sw::SdlText::Run* run = text.Glyphs(t->text, px, t->bold, t->outline);
    if (!run) continue;
    sw::Vec2 sp = cam.WorldToScreen(t->transform().position().xy());
    for (const auto& g : run->pieces) {
      int pw = 0, ph = 0;
      // Glyph rectangles are in pixels, while SDL_RenderGeometry wants 0 to 1, so they are divided
      // by the page's size: x = 64 on a page 512 wide becomes 0.125.
      SDL_QueryTexture(g.page, nullptr, nullptr, &pw, &ph);
      const float x0 = sp.x + g.x, x1 = x0 + g.from.w, y1 = sp.y + g.from.h;
      SDL_FPoint at[4] = {{x0, sp.y}, {x1, sp.y}, {x1, y1}, {x0, y1}};
      f.Add(g.page, at, static_cast<float>(g.from.x) / pw, static_cast<float>(g.from.y) / ph,
            static_cast<float>(g.from.x + g.from.w) / pw,
            static_cast<float>(g.from.y + g.from.h) / ph, {255, 255, 255, 255});
    }
  }
  return f;
}

// Takes a copy because it sorts. The index is rounded down: of 120 samples 0.99 gives 118, the
// second slowest, and of 3 samples it gives 2, the slowest. The min keeps q = 1 inside the list,
// and an empty list gives 0.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// The result for one crowd size. n stays 0 until a measurement is stored, and Run uses that to
// tell.
struct Measured {
  int n = 0;
  double game_p50 = 0, game_p99 = 0, floor_p50 = 0, floor_p99 = 0;
  int batches = 0, floor_calls = 0;
};

std::string g_shots;  // --screenshots DIR

// Saves what the renderer holds as a PNG in the screenshot directory. It must be called before
// SDL_RenderPresent, after which the back buffer's contents are no longer defined. If the read
// fails, no file is written.
void Shoot(SDL_Renderer* r, const std::string& name) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0)
    IMG_SavePNG(s, (g_shots + "/" + name + ".png").c_str());
  if (s) SDL_FreeSurface(s);
}

// Runs one crowd and times each frame twice, once through the game's renderer and once as the
// floor, both from clearing to the end of the present. Animation and the engine's frame come
// before the clock starts.
Measured Measure(SDL_Renderer* r, sw::SdlSprites& sprites, sw::SdlText& text, int n, int frames) {
  sw::Time::Reset();
  sw::Engine engine;
  Crowd crowd;
  engine.RegisterScene("crowd", [&](sw::Scene& s) { crowd = Build(s, n); });
  engine.LoadScene("crowd");
  sw::SdlWorldRenderer world;
  // The camera is made by Build, so the scene has to be loaded before this line.
  sw::Camera& cam = *sw::Camera::main();
  std::vector<double> game, floor;
  Measured m;
  m.n = n;
  for (long frame = 0; frame < frames + 10; ++frame) {
    Animate(crowd, frame);
    engine.Frame(1.0f / 60);
    cam.SetScreenSize(kWidth, kHeight);
    // The game's frame.
    auto t0 = Clock::now();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    world.Draw(r, engine.scene(), cam, sprites, text);
    // Only the last frame at N = 1000 is saved. Reading it back and writing the file fall inside
    // the timed spans, so that frame's times are longer.
    const bool shot = !g_shots.empty() && n == 1000 && frame == frames + 9;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    if (shot) Shoot(r, std::string("game_") + info.name);
    SDL_RenderPresent(r);
    auto t1 = Clock::now();
    // The floor, from the same frame.
    Floor f = MakeFloor(cam, sprites, text);
    // Starts after the quads are built, so that preparing them is not counted.
    auto t2 = Clock::now();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (size_t k = 0; k < f.pages.size(); ++k)
      SDL_RenderGeometry(r, f.pages[k], f.verts[k].data(), static_cast<int>(f.verts[k].size()),
                         f.indices[k].data(), static_cast<int>(f.indices[k].size()));
    if (shot) Shoot(r, std::string("floor_") + info.name);
    SDL_RenderPresent(r);
    auto t3 = Clock::now();
    if (frame < 10) continue;  // warm: uploads, glyphs, the first present
    game.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    floor.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    // Overwritten each frame, so the last frame's counts are reported.
    m.batches = world.stats().batches;
    m.floor_calls = static_cast<int>(f.pages.size());
  }
  m.game_p50 = Percentile(game, 0.5);
  m.game_p99 = Percentile(game, 0.99);
  m.floor_p50 = Percentile(floor, 0.5);
  m.floor_p99 = Percentile(floor, 0.99);
  return m;
}

void Run(const char* label, bool software, bool smoke, const sw::SpriteBank& bank) {
  // SDL reads this hint when a renderer is created, so it has to be set first.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, software ? "software" : "");
  SDL_Window* w = SDL_CreateWindow("bench_crowd_draw", SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
  SDL_Renderer* r =
      w ? SDL_CreateRenderer(w, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED)
        : nullptr;
  // Without an accelerated renderer the default run takes whichever one SDL offers.
  if (!r && w && !software) r = SDL_CreateRenderer(w, -1, 0);
  if (!r) {
    std::printf("crowd draw (%s): no renderer: %s\n", label, SDL_GetError());
    if (w) SDL_DestroyWindow(w);
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  sw::SdlSprites sprites;
  sprites.Upload(r, bank);
  sw::SdlText text;
  text.Open(r);
  // Counts recorded frames only; Measure adds its 10 warm ones.
  const int frames = smoke ? 3 : 120;
  std::vector<int> sizes =
      smoke ? std::vector<int>{50}
            : std::vector<int>{250, 500, 750, 1000, 1250, 1500, 2000, 2500, 3000, 4000};
  Measured best, at_1000;
  for (int n : sizes) {
    Measured m = Measure(r, sprites, text, n, frames);
    std::printf(
        "  %s N=%4d: game p50 %6.2f ms p99 %6.2f ms (%d calls); floor p50 %6.2f ms p99 %6.2f ms "
        "(%d calls)\n",
        info.name, n, m.game_p50, m.game_p99, m.batches, m.floor_p50, m.floor_p99, m.floor_calls);
    std::fflush(stdout);
    if (n == 1000) at_1000 = m;
    // A miss below 1,000 does not end the search, so the size of 1,000 is always measured in a
    // full run. From there on the first miss ends it: if 1,250 holds and 1,500 misses, best stays
    // at 1,250.
    if (m.game_p99 < kFrameBudgetMs)
      best = m;
    else if (n >= 1000)
      break;
  }
  if (!smoke) {
    // The target is at least 1,000 enemies; the ratio is taken at the largest N that holds 60 fps,
    // or at 1,000 when not even the floor holds it there.
    const Measured& at = best.n >= 1000 ? best : at_1000;
    const bool floor_holds = at_1000.n == 0 || at_1000.floor_p99 < kFrameBudgetMs;
    // Compares the medians, while the 60 fps limit is judged by p99. A floor time of 0 gives a
    // ratio of 0 instead of a division by zero.
    const double ratio = at.floor_p50 > 0 ? at.game_p50 / at.floor_p50 : 0;
    // The ratio must hold in any case. Missing 1,000 enemies is excused only when the floor misses
    // the budget there as well.
    const bool ok = ratio <= 1.3 && (best.n >= 1000 || !floor_holds);
    std::printf(
        "crowd draw (%s, %s): largest N at 60 fps with %d shots: %d (target >= 1000)%s; at N=%d "
        "game %.2f ms / floor %.2f ms = ratio %.2f (target <= 1.30) %s\n",
        label, info.name, kShots, best.n,
        floor_holds ? "" : "; the floor itself does not hold 60 fps at 1000 on this machine", at.n,
        at.game_p50, at.floor_p50, ratio, ok ? "ok" : "OVER");
  } else {
    std::printf("crowd draw (%s, %s): smoke run drew %d frames\n", label, info.name, frames);
  }
  // The textures belong to the renderer, so text and sprites let go of them before it is
  // destroyed, and the window goes last.
  text.Close();
  sprites.Release();
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
}

}  // namespace

int main(int argc, char** argv) {
  bool smoke = false;
  for (int i = 1; i < argc; ++i) {
    smoke = smoke || std::strcmp(argv[i], "--smoke") == 0;
    // Takes the next argument as the directory and steps past it, so it is not read as an option.
    // As the last argument, with no directory after it, the option is ignored.
    if (std::strcmp(argv[i], "--screenshots") == 0 && i + 1 < argc) g_shots = argv[++i];
  }
  sw::bench::RealDisplay display;
  // Comes before SDL starts, since it may change the environment variables SDL reads to choose its
  // video driver and display. Without a display the program still returns 0, so a test run there
  // counts as passed.
  if (!display.Open(kWidth, kHeight)) {
    std::printf("bench_crowd_draw: skipped: %s\n", display.why.c_str());
    return 0;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::printf("bench_crowd_draw: skipped: cannot open the display: %s\n", SDL_GetError());
    return 0;
  }
  sw::content::RegisterContent();
  sw::SpriteBank bank;
  bank.Generate();
  bank.DrawAll();
  // Done before any renderer exists, so threads started by one inherit the limit. An Xvfb started
  // above is already running and is not held to this core.
  const bool one_core = sw::bench::HoldToOneCore();
  if (!one_core) std::printf("bench_crowd_draw: could not hold to one core; figures are loose\n");
  Run("software renderer", true, smoke, bank);
  Run("default renderer", false, smoke, bank);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return 0;
}

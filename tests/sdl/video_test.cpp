/*
 * Draws scenes without a window, saves them as PNG files and reads the pixels back to check what
 * reached the screen. An engine loads a scene; the video then draws it either inside
 * Engine::Frame, once installed, or by a direct call to Render. SaveScreenshot writes the picture,
 * and LoadPng and PixelOf turn it into colours a test can compare. Tests that need other settings
 * close the video and open it again before installing it. The last two tests use no video: they
 * check text surfaces and the particle pool by themselves.
 */
#include "platform/sdl/video.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "content/content.h"
#include "content/showcase_scene.h"
#include "content/sprite_names.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_text.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

class VideoTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    content::RegisterContent();
    VideoSettings vs;
    vs.headless = true;
    ASSERT_TRUE(video.Open(vs));
    // The process id keeps test processes running side by side out of each other's folder. Tests
    // within one process share the name, so TearDown has to empty it.
    dir = fs::temp_directory_path() / ("sw_render_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw when the folder cannot be removed.
    fs::remove_all(dir, ec);
  }
  Scene* Load(Engine::SceneBuilder builder) {
    engine.RegisterScene("test", std::move(builder));
    engine.LoadScene("test");
    return engine.scene();
  }
  // Reads a pixel of a PNG written by the video.
  static SDL_Surface* LoadPng(const fs::path& p) {
    SDL_Surface* raw = IMG_Load(p.string().c_str());
    if (!raw) return nullptr;
    // PixelOf and the byte comparisons rely on this format: four bytes a pixel, in the order r, g,
    // b, a, whatever the PNG held. The caller frees the result.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return c;
  }
  static SDL_Color PixelOf(SDL_Surface* c, int x, int y) {
    // The pitch is the length of a row in bytes and may exceed four times the width, so rows are
    // stepped by it. x and y must lie inside the surface.
    const uint8_t* p = static_cast<const uint8_t*>(c->pixels) + y * c->pitch + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};
  }

  Engine engine;
  // Declared after the engine, so it is destroyed first, while the engine it may still be
  // installed in exists.
  Video video;
  fs::path dir;
};

TEST_F(VideoTest, HeadlessScreenshotShowsTheScene) {
  Load(content::BuildRenderShowcase);
  video.Install(engine);
  engine.Frame(1.0f / 60);
  fs::path png = dir / "shot.png";
  ASSERT_TRUE(video.SaveScreenshot(png.string()));
  SDL_Surface* s = LoadPng(png);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 1920);
  EXPECT_EQ(s->h, 1080);
  // Many distinct colours, not a cleared screen.
  std::set<uint32_t> colours;
  // Samples a grid of 30 rows by 47 columns, 1410 pixels, instead of reading two million.
  for (int y = 0; y < 1080; y += 37)
    for (int x = 0; x < 1920; x += 41) {
      SDL_Color c = PixelOf(s, x, y);
      // Keeps five bits a channel, so nearly equal shades count once: (255, 128, 0) becomes 31,
      // 16, 0 and the key 32256.
      colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    }
  SDL_FreeSurface(s);
  EXPECT_GT(colours.size(), 50u);
}

TEST_F(VideoTest, ScheduledScreenshotsFollowTheSettings) {
  // SetUp has already opened the video with plain settings.
  video.Close();
  VideoSettings vs;
  vs.headless = true;
  vs.screenshot_file = (dir / "at3.png").string();
  vs.screenshot_at_frame = 3;
  // The test never creates this folder; the frame files checked below show that the video does.
  vs.screenshot_dir = (dir / "every").string();
  vs.screenshot_every = 2;
  ASSERT_TRUE(video.Open(vs));
  Load(content::BuildRenderShowcase);
  video.Install(engine);
  // Two frames are too few for the shot set for frame 3; the three further ones below carry the
  // run past it and past frame 4.
  for (int i = 0; i < 2; ++i) engine.Frame(1.0f / 60);
  EXPECT_FALSE(video.screenshotTaken());
  EXPECT_FALSE(fs::exists(vs.screenshot_file));
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
  EXPECT_TRUE(video.screenshotTaken());
  EXPECT_TRUE(fs::exists(vs.screenshot_file));
  EXPECT_TRUE(fs::exists(dir / "every" / "frame_000002.png"));
  EXPECT_TRUE(fs::exists(dir / "every" / "frame_000004.png"));
  EXPECT_FALSE(fs::exists(dir / "every" / "frame_000003.png"));
}

TEST_F(VideoTest, SkippingUnseenFramesGivesTheSameScreenshots) {
  // Two runs of the same scene: one draws every frame, one only those it saves.
  auto run = [this](bool skip, const fs::path& file, const fs::path& later) {
    // Both runs must start from the same clock, or their animation could differ.
    Time::Reset();
    Engine e;
    Video v;
    VideoSettings vs;
    vs.headless = true;
    vs.screenshot_file = file.string();
    vs.screenshot_at_frame = 4;
    vs.draw_only_for_screenshots = skip;
    EXPECT_TRUE(v.Open(vs));
    e.RegisterScene("test", content::BuildRenderShowcase);
    e.LoadScene("test");
    // Particles seed themselves from a process-wide counter, so they differ between two runs
    // in one process whatever is drawn; everything else must match.
    for (auto* p : e.scene()->FindObjectsOfType<ParticleSystem>())
      p->gameObject()->SetActive(false);
    v.Install(e);
    for (int i = 0; i < 6; ++i) {
      // Something moves after the scheduled shot, so a later shot must show the new place.
      if (i == 4)
        e.scene()->FindObjectsOfType<SpriteRenderer>().back()->transform().Translate({3, 0});
      e.Frame(1.0f / 60);
    }
    EXPECT_TRUE(v.SaveScreenshot(later.string()));  // an unseen frame is drawn when asked for
  };
  run(false, dir / "all.png", dir / "all_later.png");
  run(true, dir / "skip.png", dir / "skip_later.png");
  // Pixels that differ between two screenshots (-1 when one cannot be read).
  auto differing = [](const fs::path& a, const fs::path& b) {
    SDL_Surface* x = LoadPng(a);
    SDL_Surface* y = LoadPng(b);
    // Stays -1 when the sizes differ too, so a mismatch cannot pass for 0.
    long n = -1;
    if (x && y && x->w == y->w && x->h == y->h) {
      n = 0;
      // Compares whole rows without the padding the pitch may add. Each unequal row adds one, so 0
      // means that every pixel matches.
      for (int r = 0; r < x->h; ++r)
        n += std::memcmp(static_cast<uint8_t*>(x->pixels) + r * x->pitch,
                         static_cast<uint8_t*>(y->pixels) + r * y->pitch, x->w * 4) != 0;
    }
    if (x) SDL_FreeSurface(x);
    if (y) SDL_FreeSurface(y);
    return n;
  };
  EXPECT_EQ(differing(dir / "all.png", dir / "skip.png"), 0);
  EXPECT_EQ(differing(dir / "all_later.png", dir / "skip_later.png"), 0);
}

TEST_F(VideoTest, AHeadlessRunDrawsNoArtUntilAFrameIsKept) {
  video.Close();
  VideoSettings vs;
  vs.headless = true;
  vs.draw_only_for_screenshots = true;
  ASSERT_TRUE(video.Open(vs));
  Load([](Scene& s) {
    s.CreateObject("cam")->AddComponent<Camera>();
    s.CreateObject("one")->AddComponent<SpriteRenderer>(content::EnemyNames()[2], 5);
  });
  video.Install(engine);
  for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);
  const SpriteBank& bank = video.sprites();
  auto drawn = [&] {
    int n = 0;
    // Asks the bank afresh on each call, so the same lambda serves before and after the
    // screenshot.
    for (int id = 0; id < bank.count(); ++id) n += bank.IsDrawn(id);
    return n;
  };
  EXPECT_EQ(drawn(), 0);
  // What logic reads of a sprite, its size, comes from the listing.
  ASSERT_NE(bank.Listed(content::EnemyNames()[2]), nullptr);
  EXPECT_GT(bank.Listed(content::EnemyNames()[2])->width, 0);
  // Counted again because looking up the listing must not itself draw the sprite.
  EXPECT_EQ(drawn(), 0);
  // A screenshot draws what it shows, and only that.
  ASSERT_TRUE(video.SaveScreenshot((dir / "kept.png").string()));
  EXPECT_TRUE(bank.IsDrawn(bank.Find(content::EnemyNames()[2])));
  EXPECT_LT(drawn(), 5);
  video.Uninstall();
}

TEST_F(VideoTest, UnwritableScreenshotFailsCleanly) {
  Load(content::BuildRenderShowcase);
  video.Render(engine.scene());
  // An ordinary file where the path needs a folder makes the write fail whatever rights the user
  // has.
  fs::path blocker = dir / "file";
  { std::ofstream(blocker.string()) << "x"; }
  EXPECT_FALSE(video.SaveScreenshot((blocker / "inside.png").string()));
}

TEST_F(VideoTest, HigherSortingOrderDrawsOnTop) {
  // The red square joins first with the higher order, so creation order alone would be wrong.
  Load([](Scene& s) {
    s.CreateObject("cam")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    auto* red = s.CreateObject("red")->AddComponent<SpriteRenderer>("ui_white", 5);
    red->color = {1, 0, 0, 1};
    red->size = {2, 2};
    auto* blue = s.CreateObject("blue")->AddComponent<SpriteRenderer>("ui_white", -5);
    blue->color = {0, 0, 1, 1};
    blue->size = {3, 3};
    auto* off = s.CreateObject("far away")->AddComponent<SpriteRenderer>("ui_white", 0);
    off->gameObject()->transform().SetPosition(Vec2{100, 0});
  });
  video.Render(engine.scene());
  fs::path png = dir / "order.png";
  ASSERT_TRUE(video.SaveScreenshot(png.string()));
  SDL_Surface* s = LoadPng(png);
  ASSERT_NE(s, nullptr);
  // At 108 pixels a unit, red reaches 108 pixels from the centre and blue 162. The point 140 to
  // the right is therefore blue alone, while both squares cover the centre.
  SDL_Color centre = PixelOf(s, 960, 540), ring = PixelOf(s, 960 + 140, 540);
  SDL_FreeSurface(s);
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.b, 50);
  EXPECT_GT(ring.b, 200);
  EXPECT_LT(ring.r, 50);
}

TEST_F(VideoTest, OverlaysDrawAfterTheWorld) {
  Load(content::BuildRenderShowcase);
  int calls = 0;
  int id = video.AddOverlay([&](Painter& p) {
    ++calls;
    EXPECT_EQ(p.width(), 1920);
    p.FillRect({0, 0, 100, 100}, {0, 1, 0, 1});
    p.Text("Ação ñ", {0, 200, 400, 60}, TextStyle{});
    EXPECT_GT(p.MeasureText("Ação ñ", TextStyle{}).x, 40);
  });
  video.Render(engine.scene());
  fs::path png = dir / "overlay.png";
  ASSERT_TRUE(video.SaveScreenshot(png.string()));
  SDL_Surface* s = LoadPng(png);
  ASSERT_NE(s, nullptr);
  SDL_Color c = PixelOf(s, 50, 50);
  SDL_FreeSurface(s);
  EXPECT_EQ(c.g, 255);
  EXPECT_EQ(c.r, 0);
  video.RemoveOverlay(id);
  video.Render(engine.scene());
  // The second render came after the removal, so the count stays at 1.
  EXPECT_EQ(calls, 1);
}

// Moves one unit to the right in every physics step.
struct UnitStepper : ComponentT<UnitStepper> {
  void FixedUpdate() override { transform().Translate({1, 0}); }
};

TEST_F(VideoTest, MovingSpriteIsDrawnBetweenItsLastTwoSteps) {
  Load([](Scene& s) {
    s.CreateObject("cam")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    GameObject* g = s.CreateObject("mover");
    g->transform().SetPosition(Vec2{-1, 0});
    g->AddComponent<SpriteRenderer>("ui_white", 0)->size = {1, 1};
    g->AddComponent<UnitStepper>();
  });
  // With 0.02 seconds a step, 0.03 leaves 0.01 over, which is a blend of one half.
  engine.Frame(0.03f);  // one step (from x -1 to 0) and half a step more
  // Blending is for drawing alone: the object's own position is that of the newest step.
  ASSERT_NEAR(engine.scene()->Find("mover")->transform().position().x, 0.0f, 1e-5);
  video.Render(engine.scene());
  fs::path png = dir / "blend.png";
  ASSERT_TRUE(video.SaveScreenshot(png.string()));
  SDL_Surface* s = LoadPng(png);
  ASSERT_NE(s, nullptr);
  // 108 pixels a unit: the square is drawn over x -1 to 0, halfway between its two poses.
  SDL_Color left = PixelOf(s, 960 - 86, 540), right = PixelOf(s, 960 + 32, 540);
  SDL_FreeSurface(s);
  // Halfway the centre is at -0.5, so the square covers columns 852 to 960: 874 is inside and 992
  // outside. Drawn at the newest pose it would cover 906 to 1014, and both checks would fail.
  EXPECT_GT(left.r, 200);
  EXPECT_LT(right.r, 50);
}

TEST(Text, AccentedTextRenders) {
  SdlText text;
  ASSERT_TRUE(text.Open(nullptr));
  for (const char* s : {"ação ñ", "Ajustes: música, ñandú, ÇÃÕ"}) {
    SDL_Surface* surf = text.RenderSurface(s, 32, false, true);
    ASSERT_NE(surf, nullptr) << s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    // Counts pixels more than half opaque by their alpha byte, so a surface of the right size with
    // nothing drawn on it fails.
    int inked = 0;
    for (int y = 0; y < c->h; ++y)
      for (int x = 0; x < c->w; ++x)
        inked += static_cast<const uint8_t*>(c->pixels)[y * c->pitch + x * 4 + 3] > 128;
    EXPECT_GT(c->w, 60);
    EXPECT_GT(inked, 100);
    SDL_FreeSurface(c);
    SDL_FreeSurface(surf);
  }
  // Empty text gives no surface at all, so callers must check for null.
  EXPECT_EQ(text.RenderSurface("", 32, false, false), nullptr);
}

TEST(Particles, PoolIsBoundedAndDrains) {
  ParticleSystem ps;
  ps.maxParticles = 50;
  ps.burst = 200;
  ps.emissionRate = 1000;
  ps.startLifetime = 0.5f;
  ps.looping = false;
  ps.duration = 0.1f;
  ps.Play();
  // Play emits the burst at once, before any Simulate, and the pool cuts the 200 down to 50.
  EXPECT_EQ(ps.particleCount(), 50);
  // Twenty steps make 1 second, well past the 0.1 of emission plus the 0.5 the last particle
  // lives.
  for (int i = 0; i < 20; ++i) ps.Simulate(0.05f);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);
}

}  // namespace
}  // namespace sw

// A second figure beside bench_window_startup (which times exec to the first frame in a real
// window): start-up as the game does it in process, its clock started once content is
// registered, on whatever video driver is set (the dummy one under ctest), to the first drawn
// frame of the showcase arena with all the art drawn (the whole sprite bank, not only what the
// frame shows) and every sound effect made, against a bare SDL window and renderer presenting
// one cleared frame. The workers draw the art and make the sounds; the music is made after them
// and is not waited for. The sound bank keeps what it made, so the full start is measured once,
// cold. Also shown: when the first frame alone was drawn, before the rest of the art was done.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "content/content.h"
#include "content/showcase_scene.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_bank.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_audio_backend.h"
#include "platform/sdl/video.h"

namespace {

double g_bare = 0, g_full = 0, g_frame = 0;
using Clock = std::chrono::steady_clock;

void Record(double& best, Clock::time_point t0) {
  double s = std::chrono::duration<double>(Clock::now() - t0).count();
  if (best == 0 || s < best) best = s;
}

void BM_BareWindow(benchmark::State& state) {
  for (auto _ : state) {
    auto t0 = Clock::now();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 1920, 1080, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    if (r) {
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
      SDL_RenderClear(r);
      SDL_RenderPresent(r);
    }
    Record(g_bare, t0);
    if (r) SDL_DestroyRenderer(r);
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void BM_FirstFrameWithArt(benchmark::State& state) {
  for (auto _ : state) {
    auto t0 = Clock::now();
    {
      sw::Engine engine;
      sw::Video video;
      sw::VideoSettings vs;
      vs.vsync = false;
      if (!video.Open(vs)) {
        state.SkipWithError("no video");
        return;
      }
      sw::OpenSdlAudio(true);
      sw::SoundBank::GenerateAllInBackground();
      engine.RegisterScene("showcase", sw::content::BuildRenderShowcase);
      engine.LoadScene("showcase");
      video.Install(engine);
      engine.Frame(1.0f / 60);
      Record(g_frame, t0);
      video.sprites().DrawAll();
      sw::SoundBank::WaitForEffects();
      Record(g_full, t0);
      sw::Audio::Close();
    }
  }
}

BENCHMARK(BM_BareWindow)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameWithArt)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  sw::content::RegisterContent();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  constexpr double kTargetRatio = 12, kTargetMs = 250;
  if (g_bare > 0 && g_full > 0) {
    double ratio = g_full / g_bare;
    std::printf(
        "start-up: bare window %.1f ms; first frame %.1f ms; with all art and every effect "
        "%.1f ms (target under %.0f ms), ratio %.1f (target <= %.0f) %s\n",
        g_bare * 1000, g_frame * 1000, g_full * 1000, kTargetMs, ratio, kTargetRatio,
        ratio <= kTargetRatio && g_full * 1000 < kTargetMs ? "ok" : "OVER TARGET");
  }
  return 0;
}

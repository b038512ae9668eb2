// Start-up as a player waits for it: from exec to the first frame presented in a real window,
// the game (`spellwave --windowed --frames 1`, a fresh data folder each run) against a bare SDL
// program (this one, --bare) that opens a window, presents once and says so. Runs interleave,
// game and bare in turn; the figures are the medians.
//   bench_window_startup           20 runs of each (make bench)
//   bench_window_startup --smoke   one of each (the ctest run)
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../real_display.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kShown = "first frame shown";

// Runs argv and returns the milliseconds from exec to the line on its standard error that says
// the first frame is shown; negative when it never says so.
double TimeToFirstFrame(std::vector<std::string> args) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  auto t0 = Clock::now();
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  double ms = -1;
  if (rc == 0) {
    std::string seen;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) {
      seen.append(buf, static_cast<size_t>(n));
      if (ms < 0 && seen.find(kShown) != std::string::npos)
        ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    waitpid(pid, nullptr, 0);
  }
  close(fds[0]);
  return ms;
}

int Bare() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1600,
                                   900, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!r) return 1;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  std::fprintf(stderr, "%s\n", kShown);
  std::fflush(stderr);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  bool smoke = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--bare") == 0) return Bare();
    smoke = smoke || std::strcmp(argv[i], "--smoke") == 0;
  }
  sw::bench::RealDisplay display;
  if (!display.Open(1920, 1080)) {
    std::printf("bench_window_startup: skipped: %s\n", display.why.c_str());
    return 0;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("sw_startup_" + std::to_string(getpid()));
  const int runs = smoke ? 1 : 20;
  std::vector<double> game, bare;
  for (int i = 0; i < runs; ++i) {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    double g = TimeToFirstFrame(
        {SPELLWAVE_GAME_PROGRAM, "--windowed", "--frames", "1", "--data-dir", data.string()});
    double b = TimeToFirstFrame({self, "--bare"});
    if (g < 0 || b < 0) {
      std::printf("bench_window_startup: a run showed no first frame (game %.1f, bare %.1f)\n", g,
                  b);
      std::filesystem::remove_all(data, ec);
      return 1;
    }
    game.push_back(g);
    bare.push_back(b);
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  const double gm = Median(game), bm = Median(bare), ratio = gm / bm;
  const bool ok = gm < 250 && ratio <= 2.5;
  std::printf(
      "window start-up (%d runs each): exec to first frame: game %.1f ms (target under 250), bare "
      "SDL window %.1f ms, ratio %.2f (target <= 2.50) %s\n",
      runs, gm, bm, ratio,
      smoke ? "(smoke run)"
      : ok  ? "ok"
            : "OVER");
  return 0;
}

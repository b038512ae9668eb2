// Memory over a long headless run: the built-in player, invulnerable, plays waves 1 to 100 as
// `--headless --autoplay` does (the offscreen video drawing nothing, the silent audio backend);
// the resident size is sampled as it goes, and the peak of waves 90 to 100 is set against the
// peak of waves 10 to 20 (target: at most 1.1 times).
//   bench_memory_flat           the 100 waves (make bench)
//   bench_memory_flat --smoke   three waves, figures only (the ctest run)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "headless_run.h"
#include "platform/sdl/video.h"

namespace {

double ResidentMb() {
  long pages = 0, resident = 0;
  std::ifstream statm("/proc/self/statm");
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

}  // namespace

int main(int argc, char** argv) {
  bool smoke = false;
  for (int i = 1; i < argc; ++i) smoke = smoke || std::strcmp(argv[i], "--smoke") == 0;
  const int last = smoke ? 3 : 100;
  // The early and late windows of the run, in waves.
  const int early_from = smoke ? 1 : 10, early_to = smoke ? 1 : 20;
  const int late_from = smoke ? 2 : 90, late_to = last;
  const auto dir =
      std::filesystem::temp_directory_path() / ("sw_memory_flat_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  double early = 0, late = 0, start = 0;
  auto t0 = std::chrono::steady_clock::now();
  long frames = 0;
  {
    sw::Video video;
    sw::VideoSettings vs;
    vs.headless = true;
    vs.draw_only_for_screenshots = true;
    if (!video.Open(vs)) {
      std::printf("bench_memory_flat: cannot open the offscreen video\n");
      return 1;
    }
    sw::bench::HeadlessRun run(11, 1, last, true, dir);
    video.Install(run.engine);
    start = ResidentMb();
    while (run.recorder->ended().empty() && frames < 4000000) {
      frames += run.Run(60);
      sw::WaveManager* w = sw::gameplay::Live(sw::WaveManager::Instance);
      const int wave = w ? w->wave_number : 0;
      const double mb = ResidentMb();
      if (wave >= early_from && wave <= early_to) early = std::max(early, mb);
      if (wave >= late_from && wave <= late_to) late = std::max(late, mb);
    }
    video.Uninstall();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double ratio = early > 0 ? late / early : 0;
  std::printf(
      "memory over %d waves (%ld frames, %.0f s): resident at the start %.1f MB; peak of waves "
      "%d-%d %.1f MB, of waves %d-%d %.1f MB, ratio %.3f (target <= 1.10) %s\n",
      last, frames, seconds, start, early_from, early_to, early, late_from, late_to, late, ratio,
      smoke                       ? "(smoke run)"
      : ratio > 0 && ratio <= 1.1 ? "ok"
                                  : "OVER");
  return 0;
}

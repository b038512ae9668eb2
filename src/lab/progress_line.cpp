/*
 * Formats the lab's progress from a ProgressState snapshot; nothing is kept between calls.
 * ProgressBar and ProgressLine share TimeLeft and the wave format, so both outputs show the same
 * figures.
 */
#include "lab/progress_line.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/false_restrict.h"

namespace sw::lab {
namespace {

std::string Wave(double w) {
  return std::fabs(w - std::round(w)) < 1e-9 ? fmt::format("{}", static_cast<long>(w))
                                             : fmt::format("{:.1f}", w);
}

}  // namespace

std::string TimeLeft(const ProgressState& s) {
  if (s.done <= 0 || s.elapsed <= 0) return "?";
  // Rounding to whole seconds comes before the split, so 59.6 s gives 1m00s. Ten of 200 runs done
  // in 10 s leave 190 s, shown as 3m10s.
  const long left = static_cast<long>(
      std::lround(s.elapsed / static_cast<double>(s.done) * static_cast<double>(s.total - s.done)));
  if (left >= 3600) return fmt::format("{}h{:02}m", left / 3600, left % 3600 / 60);
  if (left >= 60) return fmt::format("{}m{:02}s", left / 60, left % 60);
  return fmt::format("{}s", left);
}

std::string ProgressBar(const ProgressState& s, int width) {
  const std::string tail =
      fmt::format("  {}/{}  about {} left  median wave {}{}", s.done, s.total, TimeLeft(s),
                  Wave(s.median_wave), s.failed ? fmt::format("  {} failed", s.failed) : "");
  // The bar takes what the text and two brackets leave, held to 10 to 50 cells. A width of 79 with
  // 42 columns of text gives 35, of which 12 runs of 200 fill 2.
  const int bar = std::clamp(width - static_cast<int>(tail.size()) - 2, 10, 50);
  const int filled = s.total > 0 ? static_cast<int>(static_cast<long>(bar) * s.done / s.total) : 0;
  SW_FALSE_RESTRICT_BEGIN
  return "[" + std::string(static_cast<size_t>(filled), '#') +
         std::string(static_cast<size_t>(bar - filled), '.') + "]" + tail;
  SW_FALSE_RESTRICT_END
}

std::string ProgressLine(const ProgressState& s, int last_wave) {
  return fmt::format("run {}/{}: wave {} (median {}, about {} left)", s.done, s.total, last_wave,
                     Wave(s.median_wave), TimeLeft(s));
}

}  // namespace sw::lab

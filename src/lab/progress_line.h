#pragma once
// The lab's progress: a bar redrawn in place on a terminal, one plain line a finished run
// elsewhere (a log, a pipe).
#include <string>

namespace sw::lab {

struct ProgressState {
  long done = 0;
  long total = 0;
  double elapsed = 0;      // seconds since the first run started
  double median_wave = 0;  // of the runs done
  long failed = 0;
};

/// "[#####.....]  12/200  about 3m10s left  median wave 24" in `width` columns at most.
std::string ProgressBar(const ProgressState& state, int width);
/// The plain line for a run just finished: "run 12/200: wave 24 (median 24, about 3m10s left)".
std::string ProgressLine(const ProgressState& state, int last_wave);
/// "3m10s", "45s", "1h02m": the time left at the rate so far, "?" before any run is done.
std::string TimeLeft(const ProgressState& state);

}  // namespace sw::lab

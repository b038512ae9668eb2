/*
 * Checks the progress texts against exact strings that follow from the runs done, the total and
 * the time elapsed.
 */
#include "lab/progress_line.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sw::lab {
namespace {

TEST(ProgressLine, TimeLeftAtTheRateSoFar) {
  struct Case {
    long done, total;
    double elapsed;
    const char* left;
  };
  // With none done there is no rate, hence the question mark. 10 of 200 in 100 s is 10 s each, so
  // the other 190 take 1900 s, or 31m40s.
  for (const Case& c : {Case{0, 10, 5, "?"}, Case{1, 10, 5, "45s"}, Case{10, 200, 100, "31m40s"},
                        Case{1, 100, 100, "2h45m"}, Case{10, 10, 50, "0s"}}) {
    ProgressState s;
    s.done = c.done;
    s.total = c.total;
    s.elapsed = c.elapsed;
    EXPECT_EQ(TimeLeft(s), c.left) << c.done << "/" << c.total;
  }
}

TEST(ProgressLine, TheBarFillsWithTheRunsDoneAndFitsItsWidth) {
  ProgressState s{50, 200, 60, 24.5, 1};
  const std::string bar = ProgressBar(s, 80);
  EXPECT_LE(bar.size(), 80u);
  // Cells between the brackets; 50 of 200 fills a quarter of them.
  const size_t inside = bar.find(']') - 1;
  EXPECT_EQ(std::count(bar.begin(), bar.end(), '#'), static_cast<long>(inside / 4));
  EXPECT_NE(bar.find("50/200  about 3m00s left  median wave 24.5  1 failed"), std::string::npos);
  EXPECT_EQ(ProgressLine(s, 31), "run 50/200: wave 31 (median 24.5, about 3m00s left)");
}

}  // namespace
}  // namespace sw::lab

#include "platform/loop/timing_histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace sw {
namespace {

// The nearest-rank percentile of the samples themselves, what the histogram stands in for.
double NearestRank(std::vector<double> samples, double p) {
  std::sort(samples.begin(), samples.end());
  auto k = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(samples.size())));
  return samples[std::clamp<size_t>(k, 1, samples.size()) - 1];
}

TEST(TimingHistogram, PercentilesExactBelowAMillisecondAndCloseAbove) {
  TimingHistogram empty;
  EXPECT_EQ(empty.Percentile(50), 0);

  std::mt19937 rng(7);
  struct Case {
    double high;
    double tolerance;  // relative
  };
  for (Case c : {Case{1023, 0}, {5e6, 1.0 / 64}}) {
    TimingHistogram h;
    std::vector<double> rounded;
    std::uniform_real_distribution<double> us(0, c.high);
    for (int i = 0; i < 20000; ++i) {
      const double v = us(rng);
      h.Add(v);
      rounded.push_back(std::round(v));
    }
    EXPECT_EQ(h.count(), 20000u);
    for (double p : {0.0, 1.0, 50.0, 99.0, 100.0}) {
      const double want = NearestRank(rounded, p);
      EXPECT_NEAR(h.Percentile(p), want, want * c.tolerance + 1e-9) << c.high << " p" << p;
    }
  }
  TimingHistogram odd;
  for (double v : {-3.0, 0.4, 2.6, 1e30}) odd.Add(v);
  EXPECT_EQ(odd.Percentile(25), 0);  // negative counts as 0
  EXPECT_EQ(odd.Percentile(75), 3);
  EXPECT_GT(odd.Percentile(100), 1e12);  // far too long still counts, at the top
}

}  // namespace
}  // namespace sw

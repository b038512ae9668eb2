#pragma once
// TimingHistogram: durations in microseconds, counted in fixed buckets so that the percentiles
// of any number of frames take the same few kilobytes. Below 1024 us each microsecond has its
// bucket; above, each doubling is split into 64 buckets (within 1.6 % of the true value).
#include <cstdint>
#include <vector>

namespace sw {

class TimingHistogram {
 public:
  TimingHistogram();

  /// Counts one duration, rounded to the microsecond (negative ones count as 0).
  void Add(double us);
  /// How many durations were counted.
  std::uint64_t count() const { return count_; }
  /// The p-th percentile (0..100) by nearest rank, in microseconds; 0 when nothing was counted.
  /// Exact below 1024 us, else the middle of its bucket.
  double Percentile(double p) const;

 private:
  std::vector<std::uint64_t> buckets_;
  std::uint64_t count_ = 0;
};

}  // namespace sw

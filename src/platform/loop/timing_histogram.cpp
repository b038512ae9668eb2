/*
 * Counts durations in buckets that widen with their size, and finds percentiles by walking the
 * counts upward. BucketOf and MiddleOf must agree on the layout, since one undoes the other to
 * within a bucket.
 */
#include "platform/loop/timing_histogram.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace sw {
namespace {

constexpr int kExact = 1024;  // 2^10 buckets of one microsecond
constexpr int kSubBits = 6;   // 64 buckets per doubling above
constexpr int kLowestDoubling = 10;
constexpr int kHighestDoubling = 40;  // 2^41 us is over three weeks: longer counts as that
constexpr int kBuckets = kExact + (kHighestDoubling - kLowestDoubling + 1) * (1 << kSubBits);

// For 3000 us the doubling is 11 and the shift 5; 3000 >> 5 is 93, so sub is 29 and the bucket
// 1024 + 64 + 29 = 1117. MiddleOf(1117) starts from 93 * 32 = 2976 and adds 16, giving 2992.
int BucketOf(std::uint64_t us) {
  if (us < static_cast<std::uint64_t>(kExact)) return static_cast<int>(us);
  us = std::min<std::uint64_t>(us, (std::uint64_t{2} << kHighestDoubling) - 1);
  const int doubling = std::bit_width(us) - 1;
  const int shift = doubling - kSubBits;
  const int sub = static_cast<int>(us >> shift) - (1 << kSubBits);
  return kExact + (doubling - kLowestDoubling) * (1 << kSubBits) + sub;
}

double MiddleOf(int bucket) {
  if (bucket < kExact) return bucket;
  const int doubling = (bucket - kExact) / (1 << kSubBits) + kLowestDoubling;
  const int sub = (bucket - kExact) % (1 << kSubBits);
  const int shift = doubling - kSubBits;
  const double low = std::ldexp((1 << kSubBits) + sub, shift);
  return low + std::ldexp(1.0, shift) / 2;
}

}  // namespace

TimingHistogram::TimingHistogram() : buckets_(kBuckets, 0) {}

void TimingHistogram::Add(double us) {
  const double rounded = std::round(std::max(us, 0.0));
  // Capped before the cast, because converting a double too large for the integer type is
  // undefined.
  const auto whole =
      rounded >= 0x1p62 ? std::uint64_t{1} << 62 : static_cast<std::uint64_t>(rounded);
  ++buckets_[BucketOf(whole)];
  ++count_;
}

double TimingHistogram::Percentile(double p) const {
  if (count_ == 0) return 0;
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(count_));
  // Percentile 0 gives rank 0, raised to 1 for the smallest duration.
  const std::uint64_t k = std::clamp<std::uint64_t>(static_cast<std::uint64_t>(rank), 1, count_);
  std::uint64_t seen = 0;
  for (int b = 0; b < kBuckets; ++b) {
    seen += buckets_[b];
    if (seen >= k) return MiddleOf(b);
  }
  return MiddleOf(kBuckets - 1);
}

}  // namespace sw

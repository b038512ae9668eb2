/*
 * Admits or refuses requests by source. Take finds or creates the source's bucket, adds the tokens
 * earned since its last refill and then spends one, so nothing has to run in the background. One
 * mutex guards the buckets and the sweep time; MakeRoom relies on Take holding it.
 */
#include "board/rate_limiter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sw::board {
namespace {

// The whole text must be one finite number, zero or more, so "5x", "inf" and "" are refused.
std::optional<double> Number(std::string_view text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0)
    return std::nullopt;
  return v;
}

}  // namespace

std::optional<RateLimit> RateLimit::Parse(std::string_view text) {
  const std::size_t slash = text.find('/');
  auto rate = Number(text.substr(0, slash));
  if (!rate) return std::nullopt;
  // A rate of 5 gives a burst of 10; 0.2 would give 0.4, too little for a single request, so it
  // becomes 1.
  RateLimit limit{*rate, std::max(1.0, 2 * *rate)};
  if (slash != std::string_view::npos) {
    auto burst = Number(text.substr(slash + 1));
    if (!burst || *burst < 1) return std::nullopt;
    limit.burst = *burst;
  }
  return limit;
}

RateLimiter::RateLimiter(RateLimit limit, std::size_t most_tracked)
    : limit_(limit), most_tracked_(std::max<std::size_t>(1, most_tracked)) {}

bool RateLimiter::Take(const std::string& source, Clock::time_point now, double* retry_after) {
  if (!limit_.enabled()) return true;
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(source);
  if (it == buckets_.end()) {
    if (buckets_.size() >= most_tracked_) MakeRoom(now);
    it = buckets_.emplace(source, Bucket{limit_.burst, now}).first;
  }
  Bucket& b = it->second;
  const double elapsed = std::chrono::duration<double>(now - b.last).count();
  // A `now` that is not later than `last` adds nothing and leaves `last` alone, so no stretch of
  // time is counted twice.
  if (elapsed > 0) {
    b.tokens = std::min(limit_.burst, b.tokens + elapsed * limit_.per_second);
    b.last = now;
  }
  if (b.tokens >= 1) {
    b.tokens -= 1;
    return true;
  }
  // With 0.5 tokens left at 2 a second, the wait is 0.5 / 2 = 0.25 seconds.
  if (retry_after) *retry_after = (1 - b.tokens) / limit_.per_second;
  return false;
}

std::size_t RateLimiter::Tracked() const {
  std::lock_guard lock(mutex_);
  return buckets_.size();
}

void RateLimiter::MakeRoom(Clock::time_point now) {
  // A bucket that has filled up again says nothing a new one would not: drop those, at most
  // once a second (a sweep walks every bucket); otherwise drop any one.
  if (now - last_sweep_ >= std::chrono::seconds(1)) {
    last_sweep_ = now;
    // An empty bucket with a burst of 10 at 5 a second is full after 2 seconds.
    const double refill = limit_.burst / limit_.per_second;
    std::erase_if(buckets_, [&](const auto& item) {
      return std::chrono::duration<double>(now - item.second.last).count() >= refill;
    });
  }
  if (buckets_.size() >= most_tracked_) buckets_.erase(buckets_.begin());
}

}  // namespace sw::board

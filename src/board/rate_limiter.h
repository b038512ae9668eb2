#pragma once
// RateLimiter: a token bucket for each client address or key. Each request takes a token;
// tokens come back at a steady rate up to a burst. A service process limits what it sees
// itself: behind a load balancer each one of N services lets through its own share.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sw::board {

/// Requests a second and the burst allowed; a rate of 0 means no limit.
struct RateLimit {
  double per_second = 0;
  double burst = 0;
  bool enabled() const { return per_second > 0; }
  /// "R" (burst 2R, at least 1) or "R/B"; "0" turns the limit off.
  static std::optional<RateLimit> Parse(std::string_view text);
};

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  /// Keeps buckets for at most `most_tracked` sources, dropping full (idle) ones first.
  explicit RateLimiter(RateLimit limit, std::size_t most_tracked = 100000);

  /// Takes a token for `source`; false when it has none left, with the seconds until the next
  /// in `retry_after`.
  bool Take(const std::string& source, Clock::time_point now, double* retry_after = nullptr);
  /// Sources with a bucket now.
  std::size_t Tracked() const;

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point last;
  };
  void MakeRoom(Clock::time_point now);

  RateLimit limit_;
  std::size_t most_tracked_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point last_sweep_{};
};

}  // namespace sw::board

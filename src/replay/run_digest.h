#pragma once
// RunDigest: folds what happens in a run (waves, spawns, kills, shops, picks) with the random
// source and the physics step count into a check value at the end of each wave. Two runs with
// equal check values played alike up to there.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace sw::replay {

class RunDigest {
 public:
  /// Called at the end of each wave with its number and check value.
  using OnWave = std::function<void(int wave, uint64_t check)>;

  /// `start` is folded in first: what the run began from (see StartCheck).
  explicit RunDigest(OnWave on_wave, uint64_t start = 0);
  ~RunDigest();
  /// The check value of the run so far (what happened, the random source, the steps).
  uint64_t Now() const;
  RunDigest(const RunDigest&) = delete;
  RunDigest& operator=(const RunDigest&) = delete;

 private:
  static void Fold(uint64_t& state, uint64_t v);
  void Fold(uint64_t v) { Fold(state_, v); }
  void Fold(std::string_view text);

  OnWave on_wave_;
  uint64_t state_ = 0xcbf29ce484222325ULL;
  std::vector<std::function<void()>> removers_;
};

}  // namespace sw::replay

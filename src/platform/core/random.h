#pragma once
// The game's one seedable random source (PCG32), with the game's range rules: an integer in
// [a, b) never yields b; a real in [a, b] may yield both bounds. Same seed, same sequence on
// every platform (no std distributions, whose output differs between libraries).
#include <cstdint>

#include "platform/core/math.h"

namespace sw {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t seed() { return seed_; }
  /// Where the sequence stands: equal after the same draws from the same seed.
  static uint64_t state() { return state_; }
  /// Uniform integer in [a, b); a when b <= a.
  static int Range(int a, int b);
  /// Uniform real in [a, b], both bounds included.
  static float Range(float a, float b);
  /// Uniform real in [0, 1].
  static float Value();
  /// Uniform point inside the unit circle.
  static Vec2 InsideUnitCircle();
  /// Raw 32 random bits.
  static uint32_t Next();

 private:
  static inline uint64_t state_ = 0x853c49e6748fea9bULL;
  static inline uint64_t inc_ = 0xda3e39cb94b95bdbULL;
  static inline uint64_t seed_ = 0;
};

}  // namespace sw

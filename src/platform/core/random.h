#pragma once
// The game's one seedable random source (PCG32), with the game's range rules: an integer in
// [a, b) never yields b; a real in [a, b] may yield both bounds. Same seed, same sequence on
// every platform (no std distributions, whose output differs between libraries).
#include <cstdint>

#include "platform/core/math.h"

namespace sw {

class Random {
 public:
  /// Seeds the sequence (and ends any side streams).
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

  /// Everything the source holds (the main sequence and the side streams), to go on from
  /// exactly where a run began (replays).
  struct Saved {
    uint64_t state = 0, inc = 0, seed = 0, side_seed = 0;
    bool sides_on = false;
    struct SideSaved {
      uint64_t state = 0, inc = 0;
      int key = 0;
      bool started = false;
      bool operator==(const SideSaved&) const = default;
    } sides[2];
    bool operator==(const Saved&) const = default;
  };
  static Saved Save();
  static void Load(const Saved& saved);

  /// Side streams: while they are on (a daily run), the draws that decide the waves and the
  /// shops come from sequences of their own, one per stream and key (the wave), so every player
  /// meets the same waves and shops whatever else was drawn in the run.
  enum class Stream : uint8_t { Waves, Shop };
  static void UseSideStreams(uint64_t seed);
  static void EndSideStreams();
  static bool sideStreams() { return sides_on_; }

  /// For its lifetime the draws come from side stream `stream` at `key`; with side streams off
  /// it changes nothing. A new key starts that stream afresh.
  class Side {
   public:
    Side(Stream stream, int key);
    ~Side();
    Side(const Side&) = delete;
    Side& operator=(const Side&) = delete;

   private:
    int index_ = -1;
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
  };

 private:
  struct SideState {
    uint64_t state;
    uint64_t inc;
    int key;
    bool started;
  };
  static void SeedInto(uint64_t seed, uint64_t& state, uint64_t& inc);

  static inline bool sides_on_ = false;
  static inline uint64_t side_seed_ = 0;
  static inline SideState sides_[2] = {{0, 0, 0, false}, {0, 0, 0, false}};
  static inline uint64_t state_ = 0x853c49e6748fea9bULL;
  static inline uint64_t inc_ = 0xda3e39cb94b95bdbULL;
  static inline uint64_t seed_ = 0;
};

}  // namespace sw

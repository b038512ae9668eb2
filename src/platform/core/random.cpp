/*
 * Steps a 64-bit state by multiply-and-add and scrambles each old state into 32 bits, from which
 * the integer, real and circle draws are all built. That state is one class-wide pair of state and
 * increment, so each draw moves the sequence on for every caller. A Side object lends the pair to
 * another sequence: it swaps its own values in when built and swaps them back when destroyed, so
 * draws in between need no special path. Seed ends side streams, so turn them on after seeding.
 */
#include "platform/core/random.h"

namespace sw {

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  SeedInto(seed, state_, inc_);
  EndSideStreams();
}

void Random::SeedInto(uint64_t seed, uint64_t& state, uint64_t& inc) {
  // The increment must be odd for the sequence to reach its full length; the shift drops the
  // seed's top bit, which still counts through the xor below.
  inc = (seed << 1u) | 1u;
  state = 0;
  state = state * 6364136223846793005ULL + inc;
  state += 0x853c49e6748fea9bULL ^ seed;
  state = state * 6364136223846793005ULL + inc;
}

Random::Saved Random::Save() {
  Saved s;
  s.state = state_;
  s.inc = inc_;
  s.seed = seed_;
  s.side_seed = side_seed_;
  s.sides_on = sides_on_;
  for (int i = 0; i < 2; ++i)
    s.sides[i] = {sides_[i].state, sides_[i].inc, sides_[i].key, sides_[i].started};
  return s;
}

void Random::Load(const Saved& s) {
  state_ = s.state;
  // An even increment would shorten the sequence; only a damaged value has one.
  inc_ = s.inc | 1u;
  seed_ = s.seed;
  side_seed_ = s.side_seed;
  sides_on_ = s.sides_on;
  for (int i = 0; i < 2; ++i)
    sides_[i] = {s.sides[i].state, s.sides[i].inc, s.sides[i].key, s.sides[i].started};
}

void Random::UseSideStreams(uint64_t seed) {
  sides_on_ = true;
  side_seed_ = seed;
  for (SideState& s : sides_) s = SideState{0, 0, 0, false};
}

void Random::EndSideStreams() {
  sides_on_ = false;
  for (SideState& s : sides_) s = SideState{0, 0, 0, false};
}

Random::Side::Side(Stream stream, int key) {
  if (!sides_on_) return;
  index_ = static_cast<int>(stream);
  SideState& side = sides_[index_];
  // The same key again resumes the stream where its last Side left it; only a new key or a fresh
  // start derives a new seed.
  if (!side.started || side.key != key) {
    // SplitMix64 of (seed, stream, key): unrelated sequences for neighbouring keys.
    uint64_t z = side_seed_ ^ (static_cast<uint64_t>(index_ + 1) << 56) ^
                 static_cast<uint64_t>(static_cast<uint32_t>(key));
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    SeedInto(z, side.state, side.inc);
    side.key = key;
    side.started = true;
  }
  // Plain names are this object's own members, which keep the interrupted sequence; the qualified
  // ones are the live generator.
  state_ = Random::state_;
  inc_ = Random::inc_;
  Random::state_ = side.state;
  Random::inc_ = side.inc;
}

Random::Side::~Side() {
  if (index_ < 0) return;
  SideState& side = sides_[index_];
  side.state = Random::state_;
  side.inc = Random::inc_;
  Random::state_ = state_;
  Random::inc_ = inc_;
}

uint32_t Random::Next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the left shift at 0 when rot is 0, since shifting by 32 is undefined.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened to 64 bits because b - a can overflow an int. For a span of 10 the limit is 2^32 mod
  // 10 = 6, so draws 0 to 5 are repeated and the rest divide evenly by 10.
  auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps every value equally likely.
  uint32_t limit = static_cast<uint32_t>(-span) % span;
  uint32_t r;
  do {
    r = Next();
  } while (r < limit);
  return static_cast<int>(static_cast<int64_t>(a) + r % span);
}

float Random::Value() {
  // 24 bits over 2^24 - 1 so both 0 and 1 can come out.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
  float t = Value();
  // Returned directly because a + (b - a) can round to something other than b.
  if (t >= 1.0f) return b;
  return a + (b - a) * t;
}

Vec2 Random::InsideUnitCircle() {
  // Points in the square's corners are drawn again, so one call uses a varying number of draws.
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace sw

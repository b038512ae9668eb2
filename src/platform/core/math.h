/*
 * Supplies the arithmetic for positions, directions, colours and counters as small values and free
 * functions that share no state. Vec2 turns into Vec3 implicitly with z at 0, while the way back
 * takes an explicit xy(), so depth is not dropped unnoticed. Vec2's angle helpers take and give
 * degrees and use radians only around the trigonometric calls.
 */
#pragma once
// Small value types of the arena plane: vectors, colours and rectangles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace sw {

constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares exactly, with no tolerance: results that differ only by rounding are unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when only comparing: (3, 4) gives 25, to be held against a range of 5 as
  // 5 * 5.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  /// Unit vector, or zero for a (near) zero vector.
  Vec2 Normalized() const {
    float m = Magnitude();
    // Dividing by a zero length would give NaN, and a tiny one would turn rounding noise into a
    // full-length direction.
    return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
  // t is not clamped: from (0, 0) to (2, 0), a t of 1.5 gives (3, 0).
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  /// Angle of the vector in degrees, counter-clockwise from +x.
  float AngleDeg() const { return std::atan2(y, x) * kRad2Deg; }
  static Vec2 FromAngleDeg(float deg) {
    return {std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)};
  }
};
constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
};

/// Colour with components from 0 to 1.
struct Color {
  // A default colour is opaque white, not transparent.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Alpha is blended like the other components, and a t outside 0 to 1 can carry any of them out
  // of range.
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool Contains(Vec2 p) const {
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both; a negative w or h contains nothing.
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
  }
};

inline float Clamp(float v, float lo, float hi) {
  // The upper bound is applied last, so it wins if the bounds are crossed: Clamp(5, 10, 0) gives
  // 0.
  return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
inline float MoveTowards(float current, float target, float max_delta) {
  // Landing on target itself prevents overshoot: from 9.5 towards 10 with a step of 1 this gives
  // 10, not 10.5.
  if (std::fabs(target - current) <= max_delta) return target;
  return current + (target > current ? max_delta : -max_delta);
}

/// a + b held to the range of a 32-bit counter: a count the player earns stops at the top (or
/// the bottom) instead of wrapping round.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  // Added in 64 bits because signed 32-bit overflow is undefined: 2147483647 + 1 is held here as
  // 2147483648, then clamped to 2147483647.
  const int64_t sum = int64_t{a} + int64_t{b};
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace sw

#pragma once
// Ids of the records a PhysicsWorld keeps for bodies and shapes. A component holds its id and
// asks the world for everything else; the generation tells a freed record's id from the id of
// the record that later takes its slot.
#include <cstdint>

namespace sw {

struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 names no record
  explicit operator bool() const { return generation != 0; }
  bool operator==(const BodyId&) const = default;
};

struct ShapeId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 names no record
  explicit operator bool() const { return generation != 0; }
  bool operator==(const ShapeId&) const = default;
};

}  // namespace sw

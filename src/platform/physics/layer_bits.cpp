/*
 * Hands out the 16 Box2D category bits in order of first use and builds fixture filters from the
 * layer matrix.
 */
#include "platform/physics/layer_bits.h"

#include <string>

#include "platform/log/log.h"
#include "platform/physics/layers.h"

namespace sw {

// Layers first used in the order 0, 5, 2 get bits 0, 1, 2; an out-of-range layer counts as 0.
uint16_t LayerBits::BitOf(int layer) {
  size_t l = static_cast<size_t>(layer < 0 || layer >= Layers::kCount ? 0 : layer);
  if (bit_[l] < 0) {
    if (used_ < 16) {
      bit_[l] = static_cast<int8_t>(used_++);
    } else {
      // Past 16 layers in one scene the last bit is shared, and so are its collisions.
      bit_[l] = 15;
      Log::Warning("more than 16 physics layers in use: layer " + std::to_string(l) +
                   " shares a collision bit with others");
    }
    stale_ = true;
  }
  return static_cast<uint16_t>(1u << bit_[l]);
}

b2Filter LayerBits::FilterFor(int layer) {
  b2Filter f;
  // Taken before the mask is built, so that a new layer's own bit can be in it.
  f.categoryBits = BitOf(layer);
  f.maskBits = 0;
  for (int other = 0; other < Layers::kCount; ++other)
    if (bit_[static_cast<size_t>(other)] >= 0 && Layers::ShouldCollide(layer, other))
      f.maskBits |= static_cast<uint16_t>(1u << bit_[static_cast<size_t>(other)]);
  f.groupIndex = 0;
  return f;
}

}  // namespace sw

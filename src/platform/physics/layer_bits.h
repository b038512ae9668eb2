#pragma once
// LayerBits: the layer collision matrix as Box2D category and mask bits. Box2D has 16 category
// bits and the engine 32 layers, so each layer gets a bit when a collider first uses it.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>

namespace sw {

class LayerBits {
 public:
  LayerBits() { bit_.fill(-1); }
  /// The filter of a fixture on this layer. Giving a new layer its bit changes what the masks
  /// of the other layers must hold: stale() then says every filter must be made again.
  b2Filter FilterFor(int layer);
  bool stale() const { return stale_; }
  void ClearStale() { stale_ = false; }

 private:
  uint16_t BitOf(int layer);
  std::array<int8_t, 32> bit_;
  int used_ = 0;
  bool stale_ = false;
};

}  // namespace sw

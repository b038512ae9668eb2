#pragma once
// Named physics layers (0 to 31) and the layer collision matrix. Class-wide: the game sets it up
// once at start-up and every scene's world reads it.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace sw {

class Layers {
 public:
  static constexpr int kCount = 32;
  /// Index of a named layer, or -1.
  static int NameToLayer(const std::string& name);
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, const std::string& name);
  /// Mask with the bits of the named layers (unknown names add nothing).
  static uint32_t GetMask(std::initializer_list<const char*> names);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static bool ShouldCollide(int a, int b) { return (matrix_[Index(a)] >> Index(b)) & 1u; }
  /// Changes whenever the matrix does, so worlds know to refilter their colliders.
  static uint32_t version() { return version_; }
  /// Back to the engine's defaults: "Default" (0), "IgnoreRaycast" (2), "UI" (5); all collide.
  static void Reset();

 private:
  static int Index(int layer) { return layer < 0 || layer >= kCount ? 0 : layer; }
  static std::array<std::string, kCount>& Names();
  static inline uint32_t version_ = 0;
  static inline std::array<uint32_t, kCount> matrix_ = [] {
    std::array<uint32_t, kCount> m{};
    m.fill(0xffffffffu);
    return m;
  }();
};

constexpr uint32_t kAllLayers = 0xffffffffu;

}  // namespace sw

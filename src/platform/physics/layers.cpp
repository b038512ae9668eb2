/*
 * Keeps one process-wide table of layer names and a symmetric collision matrix, with a version
 * number that tells readers when to look again.
 */
#include "platform/physics/layers.h"

namespace sw {

std::array<std::string, Layers::kCount>& Layers::Names() {
  // Built on the first call, so static initialisers elsewhere can already use it.
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n;
    n[0] = "Default";
    n[2] = "IgnoreRaycast";
    n[5] = "UI";
    return n;
  }();
  return names;
}

// The empty name is refused because unnamed layers hold it; of two equal names the lower index
// wins.
int Layers::NameToLayer(const std::string& name) {
  auto& names = Names();
  for (int i = 0; i < kCount; ++i)
    if (!name.empty() && names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  return Names()[static_cast<size_t>(Index(layer))];
}

void Layers::SetName(int layer, const std::string& name) {
  if (layer >= 0 && layer < kCount) Names()[static_cast<size_t>(layer)] = name;
}

uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
  uint32_t mask = 0;
  for (const char* n : names) {
    int l = NameToLayer(n);
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

// Both rows change to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of row 3 and bit 3
// of row 5.
void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
  a = Index(a);
  b = Index(b);
  ++version_;
  if (ignore) {
    matrix_[static_cast<size_t>(a)] &= ~(1u << b);
    matrix_[static_cast<size_t>(b)] &= ~(1u << a);
  } else {
    matrix_[static_cast<size_t>(a)] |= 1u << b;
    matrix_[static_cast<size_t>(b)] |= 1u << a;
  }
}

bool Layers::GetIgnoreLayerCollision(int a, int b) {
  return !ShouldCollide(a, b);
}

void Layers::Reset() {
  auto& names = Names();
  names.fill("");
  names[0] = "Default";
  names[2] = "IgnoreRaycast";
  names[5] = "UI";
  matrix_.fill(0xffffffffu);
  ++version_;
}

}  // namespace sw

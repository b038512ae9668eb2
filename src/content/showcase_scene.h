#pragma once
// A small arena scene that shows the art at work: sky, floor and platforms, the mage with hat
// and staff, every enemy kind, shots of both sides, summons, orbs, particles and damage numbers.
// Used by the render tests and benchmarks; the game may register it as a scene of its own.
namespace sw {
class Scene;
}

namespace sw::content {

/// Fills the scene with the showcase objects (a camera included).
void BuildRenderShowcase(Scene& scene);

}  // namespace sw::content

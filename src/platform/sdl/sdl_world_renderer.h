#pragma once
// SdlWorldRenderer: draws the scene's sprites, particles, lines and world texts through the main
// camera, in sorting order (ties grouped by texture so the renderer can batch), skipping what
// lies outside the view. It only reads the components.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_sprites.h"
#include "platform/sdl/sdl_text.h"

namespace sw {

class Scene;
class Camera;

class SdlWorldRenderer {
 public:
  /// What the last frame drew, for tests and the run report.
  struct Stats {
    int drawn = 0;
    int culled = 0;
  };

  /// Draws the scene's world into the camera's viewport (clip set to it).
  void Draw(SDL_Renderer* r, const Scene* scene, const Camera& camera, SdlSprites& sprites,
            SdlText& text);
  const Stats& stats() const { return stats_; }

 private:
  struct Item {
    int order;
    int texture;  // bank id; -1 for untextured kinds
    uint64_t sequence;
    uint8_t kind;
    const void* source;
  };
  std::vector<Item> items_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  Stats stats_;
};

}  // namespace sw

#pragma once
// SdlWorldRenderer: draws the scene's sprites, particles, lines and world texts through the main
// camera, in sorting order (ties grouped by sprite), skipping what lies outside the view. Sprites
// and particles come from the atlas pages and are drawn as batches of quads, one
// SDL_RenderGeometry call for each run of one page and one blend mode, rotated and tinted in
// their corners. In a crowd the particles thin out first. It only reads the components.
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
    int drawn = 0;    // sprites, particle systems, lines and texts drawn
    int culled = 0;   // sprites and texts wholly outside the view
    int batches = 0;  // geometry calls
    int sprites_on_screen = 0;
    int particles = 0;          // particles drawn
    int particles_thinned = 0;  // particles left out in a crowd
  };
  /// Sprites on screen beyond which particle systems thin out, in proportion.
  static constexpr int kCrowdSprites = 1200;
  /// On a software renderer, turned and mirrored sprites are copied by its rotating blit (smooth,
  /// as ever); off, they go in the batch as triangles, which it draws unfiltered.
  bool software_copies_turns = true;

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
  // Adds a quad (corners clockwise from the top left on screen) to the batch, drawing the batch
  // first when it is of another page or blend mode.
  void Quad(SDL_Renderer* r, SDL_Texture* page, SDL_BlendMode blend, const SDL_FPoint (&at)[4],
            float u0, float v0, float u1, float v1, SDL_Color c);
  void Flush(SDL_Renderer* r);

  std::vector<Item> items_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  SDL_Texture* batch_page_ = nullptr;
  SDL_BlendMode batch_blend_ = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> line_verts_;
  std::vector<int> line_indices_;
  bool software_ = false;
  Stats stats_;
};

}  // namespace sw

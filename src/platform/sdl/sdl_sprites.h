#pragma once
// SdlSprites: the bank's pictures uploaded as textures of one renderer.
#include <SDL.h>

#include <vector>

#include "platform/render/sprite_bank.h"

namespace sw {

class SdlSprites {
 public:
  SdlSprites() = default;
  ~SdlSprites() { Release(); }
  SdlSprites(const SdlSprites&) = delete;
  SdlSprites& operator=(const SdlSprites&) = delete;

  /// Uploads every sprite; false when the renderer refuses one (logged, that sprite stays empty).
  bool Upload(SDL_Renderer* renderer, const SpriteBank& bank);
  void Release();
  SDL_Texture* Texture(int id) const {
    return id >= 0 && static_cast<size_t>(id) < textures_.size()
               ? textures_[static_cast<size_t>(id)]
               : nullptr;
  }
  const SpriteBank* bank() const { return bank_; }

 private:
  const SpriteBank* bank_ = nullptr;
  std::vector<SDL_Texture*> textures_;
};

}  // namespace sw

#pragma once
// SdlSprites: the bank's pictures as textures of one renderer, each uploaded the first time it
// is drawn (so a frame waits only for the pictures it shows).
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/sprite_bank.h"

namespace sw {

class SdlSprites {
 public:
  SdlSprites() = default;
  ~SdlSprites() { Release(); }
  SdlSprites(const SdlSprites&) = delete;
  SdlSprites& operator=(const SdlSprites&) = delete;

  /// Binds the bank and the renderer; textures are made on first use.
  void Bind(SDL_Renderer* renderer, const SpriteBank& bank);
  /// Uploads every sprite now; false when the renderer refuses one (logged, that sprite stays
  /// empty).
  bool Upload(SDL_Renderer* renderer, const SpriteBank& bank);
  void Release();
  /// The sprite's texture, uploaded now if it is not yet; null for a bad id or a refused upload.
  SDL_Texture* Texture(int id);
  const SpriteBank* bank() const { return bank_; }

 private:
  enum class Slot : uint8_t { Pending, Ready, Refused };
  SDL_Renderer* renderer_ = nullptr;
  const SpriteBank* bank_ = nullptr;
  std::vector<SDL_Texture*> textures_;
  std::vector<Slot> slots_;
};

}  // namespace sw

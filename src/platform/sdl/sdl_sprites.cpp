/*
 * Keeps one texture slot per sprite id of the bound bank and fills it on first request. A slot
 * goes from Pending to Ready or Refused and stays there until Bind or Release. Bind must precede
 * use, and the bank has to outlive it, because only a pointer is kept.
 */
#include "platform/sdl/sdl_sprites.h"

#include "platform/log/log.h"

namespace sw {

void SdlSprites::Bind(SDL_Renderer* renderer, const SpriteBank& bank) {
  Release();
  renderer_ = renderer;
  bank_ = &bank;
  textures_.assign(static_cast<size_t>(bank.count()), nullptr);
  slots_.assign(static_cast<size_t>(bank.count()), Slot::Pending);
}

bool SdlSprites::Upload(SDL_Renderer* renderer, const SpriteBank& bank) {
  Bind(renderer, bank);
  bool ok = true;
  // Texture(i) stands before ok, so a failure does not cut short the remaining uploads.
  for (int i = 0; i < bank.count(); ++i) ok = Texture(i) != nullptr && ok;
  return ok;
}

SDL_Texture* SdlSprites::Texture(int id) {
  if (id < 0 || static_cast<size_t>(id) >= slots_.size()) return nullptr;
  const auto i = static_cast<size_t>(id);
  if (slots_[i] != Slot::Pending) return textures_[i];
  const SpriteImage& img = bank_->Get(id);
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                     img.width, img.height);
  if (!t || SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4) != 0) {
    // Said once: the sprite then draws as nothing, every frame, without a word more.
    Log::Error("Video: cannot upload sprite " + img.name + ": " + SDL_GetError());
    if (t) SDL_DestroyTexture(t);
    slots_[i] = Slot::Refused;
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, img.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  textures_[i] = t;
  slots_[i] = Slot::Ready;
  return t;
}

void SdlSprites::Release() {
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
  // With no slots left, Texture() returns null for any id until the next Bind.
  textures_.clear();
  slots_.clear();
}

}  // namespace sw

#include "platform/sdl/sdl_sprites.h"

#include "platform/log/log.h"

namespace sw {

bool SdlSprites::Upload(SDL_Renderer* renderer, const SpriteBank& bank) {
  Release();
  bank_ = &bank;
  bool ok = true;
  textures_.assign(static_cast<size_t>(bank.count()), nullptr);
  for (int i = 0; i < bank.count(); ++i) {
    const SpriteImage& img = bank.Get(i);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                       img.width, img.height);
    if (!t || SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4) != 0) {
      Log::Error("Video: cannot upload sprite " + img.name + ": " + SDL_GetError());
      if (t) SDL_DestroyTexture(t);
      ok = false;
      continue;
    }
    SDL_SetTextureBlendMode(t, img.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_[static_cast<size_t>(i)] = t;
  }
  return ok;
}

void SdlSprites::Release() {
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
  textures_.clear();
}

}  // namespace sw

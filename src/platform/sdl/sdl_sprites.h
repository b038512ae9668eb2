#pragma once
// SdlSprites: the bank's pictures in atlas pages of one renderer. Every sprite gets its place in
// a page when the bank is bound (sizes are known from the listing), so a frame's sprites come
// from a few textures and draw in a few batches; a sprite's pixels are uploaded into its place
// the first time it is drawn (so a frame waits only for the pictures it shows). A picture too
// large to share a page has a page of its own.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/sprite_bank.h"

namespace sw {

class SdlSprites {
 public:
  /// Where a sprite sits: its page and its corners there, 0..1.
  struct Place {
    SDL_Texture* page = nullptr;
    int page_index = -1;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    SDL_Rect rect{};  // in pixels of the page
  };

  SdlSprites() = default;
  ~SdlSprites() { Release(); }
  SdlSprites(const SdlSprites&) = delete;
  SdlSprites& operator=(const SdlSprites&) = delete;

  /// Binds the bank and the renderer and lays out the pages; pixels come on first use.
  void Bind(SDL_Renderer* renderer, const SpriteBank& bank);
  /// Uploads every sprite now; false when the renderer refuses one (logged, that sprite stays
  /// empty).
  bool Upload(SDL_Renderer* renderer, const SpriteBank& bank);
  void Release();
  /// The sprite's place, its pixels uploaded now if they are not yet; null for a bad id or a
  /// refused upload.
  const Place* Get(int id);
  /// The page of a sprite (see Get).
  SDL_Texture* Texture(int id) {
    const Place* p = Get(id);
    return p ? p->page : nullptr;
  }
  const SpriteBank* bank() const { return bank_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }

 private:
  enum class Slot : uint8_t { Pending, Ready, Refused };
  bool MakePage(int w, int h);
  SDL_Renderer* renderer_ = nullptr;
  const SpriteBank* bank_ = nullptr;
  std::vector<SDL_Texture*> pages_;
  std::vector<Place> places_;
  std::vector<Slot> slots_;
  std::vector<uint8_t> scratch_;
};

}  // namespace sw

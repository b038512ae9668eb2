#include "platform/sdl/sdl_sprites.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/log/log.h"

namespace sw {
namespace {

// A clear pixel round every sprite: linear filtering at its edge reads clear, as it does at the
// edge of a texture of its own.
constexpr int kGutter = 1;
constexpr int kLargestPage = 4096;

}  // namespace

bool SdlSprites::MakePage(int w, int h) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    Log::Error(std::string("Video: cannot make a sprite page: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  pages_.push_back(t);
  return true;
}

void SdlSprites::Bind(SDL_Renderer* renderer, const SpriteBank& bank) {
  Release();
  renderer_ = renderer;
  bank_ = &bank;
  const int n = bank.count();
  places_.assign(static_cast<size_t>(n), Place{});
  slots_.assign(static_cast<size_t>(n), Slot::Pending);
  SDL_RendererInfo info{};
  int side = kLargestPage;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0)
    side = std::min({side, info.max_texture_width, info.max_texture_height});

  // Shelves, tallest sprites first: rows of sprites of about one height waste little.
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return bank.Listed(a).height > bank.Listed(b).height; });
  int x = 0, y = 0, shelf = 0, used_h = 0;
  struct Pending {
    int id;
    SDL_Rect r;
  };
  std::vector<Pending> shared;
  auto close_page = [&] {
    if (shared.empty()) return;
    // The page is only as tall as its shelves, and as wide as its widest.
    int w = 0;
    for (const Pending& p : shared) w = std::max(w, p.r.x + p.r.w + kGutter);
    const int h = used_h;
    if (MakePage(w, h)) {
      const int page = static_cast<int>(pages_.size()) - 1;
      for (const Pending& p : shared) {
        Place& pl = places_[static_cast<size_t>(p.id)];
        pl.page_index = page;
        pl.rect = p.r;
        pl.u0 = static_cast<float>(p.r.x) / w;
        pl.v0 = static_cast<float>(p.r.y) / h;
        pl.u1 = static_cast<float>(p.r.x + p.r.w) / w;
        pl.v1 = static_cast<float>(p.r.y + p.r.h) / h;
      }
    }
    shared.clear();
    x = y = shelf = used_h = 0;
  };
  for (int id : order) {
    const SpriteImage& img = bank.Listed(id);
    const int w = img.width + 2 * kGutter, h = img.height + 2 * kGutter;
    if (w > side / 2 || h > side / 2) {
      // A large picture (a backdrop) takes a page of its own, exactly its size.
      if (MakePage(img.width, img.height)) {
        Place& pl = places_[static_cast<size_t>(id)];
        pl.page_index = static_cast<int>(pages_.size()) - 1;
        pl.rect = {0, 0, img.width, img.height};
      }
      continue;
    }
    if (x + w > side) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    if (y + h > side) close_page();
    shared.push_back({id, {x + kGutter, y + kGutter, img.width, img.height}});
    x += w;
    shelf = std::max(shelf, h);
    used_h = std::max(used_h, y + h);
  }
  close_page();
  for (Place& pl : places_)
    if (pl.page_index >= 0) pl.page = pages_[static_cast<size_t>(pl.page_index)];
}

bool SdlSprites::Upload(SDL_Renderer* renderer, const SpriteBank& bank) {
  Bind(renderer, bank);
  bool ok = true;
  for (int i = 0; i < bank.count(); ++i) ok = Get(i) != nullptr && ok;
  return ok;
}

const SdlSprites::Place* SdlSprites::Get(int id) {
  if (id < 0 || static_cast<size_t>(id) >= slots_.size()) return nullptr;
  const auto i = static_cast<size_t>(id);
  if (slots_[i] == Slot::Ready) return &places_[i];
  if (slots_[i] == Slot::Refused) return nullptr;
  const SpriteImage& img = bank_->Get(id);
  Place& pl = places_[i];
  bool ok =
      pl.page != nullptr && img.rgba.size() >= static_cast<size_t>(img.width) * img.height * 4;
  if (ok) {
    const bool own = pl.rect.x == 0 && pl.rect.y == 0;
    if (own) {
      ok = SDL_UpdateTexture(pl.page, &pl.rect, img.rgba.data(), img.width * 4) == 0;
    } else {
      // The picture with its clear gutter, so nothing left in the page bleeds into its edge.
      const int w = img.width + 2 * kGutter, h = img.height + 2 * kGutter;
      scratch_.assign(static_cast<size_t>(w) * h * 4, 0);
      for (int row = 0; row < img.height; ++row)
        std::memcpy(&scratch_[(static_cast<size_t>(row + kGutter) * w + kGutter) * 4],
                    &img.rgba[static_cast<size_t>(row) * img.width * 4],
                    static_cast<size_t>(img.width) * 4);
      SDL_Rect r{pl.rect.x - kGutter, pl.rect.y - kGutter, w, h};
      ok = SDL_UpdateTexture(pl.page, &r, scratch_.data(), w * 4) == 0;
    }
  }
  if (!ok) {
    // Said once: the sprite then draws as nothing, every frame, without a word more.
    Log::Error("Video: cannot upload sprite " + img.name + ": " + SDL_GetError());
    slots_[i] = Slot::Refused;
    return nullptr;
  }
  slots_[i] = Slot::Ready;
  return &pl;
}

void SdlSprites::Release() {
  for (SDL_Texture* t : pages_)
    if (t) SDL_DestroyTexture(t);
  pages_.clear();
  places_.clear();
  slots_.clear();
}

}  // namespace sw

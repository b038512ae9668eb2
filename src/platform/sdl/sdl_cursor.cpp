// SDL keeps using a cursor after SetCursor, so each one is made once and kept for the whole run.
#include "platform/sdl/sdl_cursor.h"

#include <SDL.h>

#include <map>
#include <string>

#include "platform/log/log.h"
#include "platform/sdl/video.h"

namespace sw {

// Cursors are cached by sprite name, so the hot spot counts only when a sprite's cursor is first
// made. A failed attempt is not cached and is tried again on the next call.
bool SetSdlCursor(std::string_view sprite, Vec2 hot_spot) {
  static std::map<std::string, SDL_Cursor*, std::less<>> cursors;
  Video* video = Video::Active();
  if (!video || video->headless() || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
  auto it = cursors.find(sprite);
  if (it == cursors.end()) {
    const SpriteImage* img = video->sprites().Get(sprite);
    if (!img) return false;
    // The surface borrows the image's pixels instead of copying them. Rows are tightly packed
    // RGBA, so a 32-pixel-wide image has a pitch of 128 bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img->rgba.data()),
                                                        img->width, img->height, 32, img->width * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    SDL_Cursor* c =
        SDL_CreateColorCursor(s, static_cast<int>(hot_spot.x), static_cast<int>(hot_spot.y));
    // The cursor holds its own copy by now, and freeing here covers the failure path too.
    SDL_FreeSurface(s);
    if (!c) {
      Log::Warning(std::string("Cursor: cannot create the cursor: ") + SDL_GetError());
      return false;
    }
    it = cursors.emplace(std::string(sprite), c).first;
  }
  SDL_SetCursor(it->second);
  SDL_ShowCursor(SDL_ENABLE);
  return true;
}

}  // namespace sw

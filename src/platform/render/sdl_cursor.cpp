// The cursor colours as system cursors. SDL keeps using a cursor after SetCursor, so the four
// are made once and kept for the whole run.
#include <SDL.h>

#include <array>

#include "platform/log/log.h"
#include "platform/render/cursor.h"
#include "platform/render/video.h"

namespace sw {

bool SetCursorColor(int index) {
  static std::array<SDL_Cursor*, 4> cursors{};
  if (index < 0 || index >= 4) return false;
  Video* video = Video::Active();
  if (!video || video->headless() || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Cursor*& c = cursors[static_cast<size_t>(index)];
  if (!c) {
    const SpriteImage* img =
        video->sprites().Get(SpriteBank::CursorNames()[static_cast<size_t>(index)]);
    if (!img) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img->rgba.data()),
                                                        img->width, img->height, 32, img->width * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    c = SDL_CreateColorCursor(s, 25, 22);
    SDL_FreeSurface(s);
    if (!c) {
      Log::Warning(std::string("Cursor: cannot create the cursor: ") + SDL_GetError());
      return false;
    }
  }
  SDL_SetCursor(c);
  SDL_ShowCursor(SDL_ENABLE);
  return true;
}

}  // namespace sw

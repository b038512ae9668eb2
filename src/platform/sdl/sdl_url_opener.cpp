/*
 * Passes the address to SDL and returns its result unchanged.
 */
#include <SDL.h>

#include "platform/sdl/sdl_system.h"

namespace sw {

int SdlOpenUrl(const std::string& url) {
  return SDL_OpenURL(url.c_str());
}

}  // namespace sw

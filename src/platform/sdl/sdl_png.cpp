#include "platform/sdl/sdl_png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <system_error>

namespace sw {

bool WritePng(const std::string& path, const SpriteImage& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  };
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    return fail("the picture has no pixels");
  // SDL only reads the pixels here; its surface type wants them mutable.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                      image.width, image.height, 32,
                                                      image.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return fail(SDL_GetError());
  // Written beside the target and renamed, so a reader never sees half a file.
  const std::string part = path + ".part";
  bool ok = IMG_SavePNG(s, part.c_str()) == 0;
  std::string why = ok ? "" : IMG_GetError();
  SDL_FreeSurface(s);
  std::error_code ec;
  if (ok) std::filesystem::rename(part, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(part, ec);
    return fail(ok ? ec.message() : why);
  }
  return true;
}

}  // namespace sw

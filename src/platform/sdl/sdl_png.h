#pragma once
// PNG files of pictures the program made itself (the package's icons), through SDL_image.
#include <string>

struct SDL_Surface;

#include "platform/render/sprite_bank.h"

namespace sw {

/// Writes a picture's straight-alpha RGBA pixels as a PNG file, replacing it whole; false with
/// the reason when it cannot.
bool WritePng(const std::string& path, const SpriteImage& image, std::string* error = nullptr);

/// Encodes a surface as PNG, or as JPEG at `jpeg_quality` when that is above 0, into bytes;
/// false with SDL_image's reason when it cannot.
bool EncodeImage(SDL_Surface* surface, int jpeg_quality, std::string& bytes, std::string& error);

}  // namespace sw

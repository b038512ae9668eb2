#pragma once
// PNG files of pictures the program made itself (the package's icons), through SDL_image.
#include <string>

#include "platform/render/sprite_bank.h"

namespace sw {

/// Writes a picture's straight-alpha RGBA pixels as a PNG file, replacing it whole; false with
/// the reason when it cannot.
bool WritePng(const std::string& path, const SpriteImage& image, std::string* error = nullptr);

}  // namespace sw

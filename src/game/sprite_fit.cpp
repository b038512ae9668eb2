/*
 * Turns a wanted height into a world size, using the width and height of the sprite listed in the
 * active bank.
 */
#include "game/sprite_fit.h"

#include "platform/render/sprite_bank.h"

namespace sw::game {

Vec2 FitHeight(std::string_view sprite, float height) {
  const SpriteBank* bank = SpriteBank::Active();
  const SpriteImage* image = bank ? bank->Listed(sprite) : nullptr;
  if (!image || image->height <= 0) return {height, height};
  // An image of 64 by 32 at height 2 gives {4, 2}.
  return {height * static_cast<float>(image->width) / static_cast<float>(image->height), height};
}

}  // namespace sw::game

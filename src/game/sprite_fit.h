#pragma once
// Sizes of pictures in the world that keep their sprite's proportions.
#include <string_view>

#include "platform/core/math.h"

namespace sw::game {

/// A world size of the given height with the sprite's width-to-height ratio (square when the
/// sprite is unknown or no sprite bank is in use).
Vec2 FitHeight(std::string_view sprite, float height);

}  // namespace sw::game

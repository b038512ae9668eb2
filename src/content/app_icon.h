#pragma once
// The game's desktop icon, drawn from its own sprites: the mage in the first hat, raising the
// first staff. The package's icons are rendered from it at build time.
#include <array>

#include "platform/render/sprite_bank.h"

namespace sw::content {

/// The sizes of the icon a desktop's icon theme asks for (hicolor), in pixels.
inline constexpr std::array<int, 8> kAppIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

/// The icon at size x size pixels (a square picture, transparent around the mage), named
/// "spellwave". Draws only the sprites it uses.
SpriteImage DrawAppIcon(const SpriteBank& bank, int size);

}  // namespace sw::content

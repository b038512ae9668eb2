#pragma once
// Names of the game's sprites that code builds from a kind or an index, so the art and the
// components that show it agree on them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace sw::content {

/// The thirteen enemy kinds of the waves, weakest first, then the two bosses.
const std::vector<std::string>& EnemyNames();
/// Sprite names of the cursor colours, in the options order (white, green, yellow, cyan).
const std::vector<std::string>& CursorNames();
/// The pictures of the mage's shots and of the enemies' shots; each has a colour-blind-safe
/// variant (SafeShotSprite) in which the two sides differ in shape and brightness too.
const std::vector<std::string>& MageShotNames();
const std::vector<std::string>& EnemyShotNames();
/// The colour-blind-safe variant of a shot's picture ("shot_normal_cb").
inline std::string SafeShotSprite(const std::string& usual) {
  return usual + "_cb";
}
/// The pixel of every cursor sprite that points: the centre of its reticle.
inline constexpr Vec2 kCursorHotSpot{25, 22};
/// Whether the game's art has a sprite of this name (what the item records' icons are checked
/// against).
bool IsSpriteName(std::string_view name);
/// The icon of an item card ("item_7").
inline std::string ItemIcon(int item_id) {
  return "item_" + std::to_string(item_id);
}
/// A staff as the mage holds it ("staff_2"); its card icon adds "_icon".
inline std::string StaffSprite(int index) {
  return "staff_" + std::to_string(index);
}
/// A hat ("hat_4").
inline std::string HatSprite(int index) {
  return "hat_" + std::to_string(index);
}

}  // namespace sw::content

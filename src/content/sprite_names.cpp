/*
 * Hands out fixed lists of sprite names and tests whether a name has art behind it. The lists are
 * built on first use and returned by reference, so callers share one copy that lasts to program
 * exit. The name test ignores these lists and asks the registered art instead, so a name added
 * here alone does not become a sprite.
 */
#include "content/sprite_names.h"

#include "content/content.h"
#include "platform/render/sprite_bank.h"

namespace sw::content {

// Four kinds repeat in the same order through three tiers, then three single names follow:
// medium_ranged_plus is at 1 * 4 + 1 = 5, boss_1 at 13.
const std::vector<std::string>& EnemyNames() {
  static const std::vector<std::string> names = {"weak_ranged",
                                                 "medium_ranged",
                                                 "strong_ranged",
                                                 "cannon",
                                                 "weak_ranged_plus",
                                                 "medium_ranged_plus",
                                                 "strong_ranged_plus",
                                                 "cannon_plus",
                                                 "weak_ranged_plus_plus",
                                                 "medium_ranged_plus_plus",
                                                 "strong_ranged_plus_plus",
                                                 "cannon_plus_plus",
                                                 "weak_ranged_end",
                                                 "boss_1",
                                                 "boss_2"};
  return names;
}

// Same order as the colour indices of SetCursorColor, 0 white to 3 cyan.
const std::vector<std::string>& CursorNames() {
  static const std::vector<std::string> names = {"cursor_white", "cursor_green", "cursor_yellow",
                                                 "cursor_cyan"};
  return names;
}

const std::vector<std::string>& MageShotNames() {
  static const std::vector<std::string> names = {"shot_normal",    "shot_homing", "shot_triple",
                                                 "shot_explosive", "shot_pierce", "shot_fragment",
                                                 "shot_friction"};
  return names;
}

const std::vector<std::string>& EnemyShotNames() {
  static const std::vector<std::string> names = {"enemy_shot", "enemy_shot_large",
                                                 "enemy_cannonball"};
  return names;
}

bool IsSpriteName(std::string_view name) {
  // The names only: a bank that lists the art draws a picture when first asked, and none is.
  static const SpriteBank listing = [] {
    // Comes before Generate so the art families are there to list; harmless if start-up has
    // already registered them.
    RegisterContent();
    SpriteBank bank;
    bank.Generate(nullptr);
    return bank;
  }();
  // Find gives an index, so 0 is a hit and only a negative result means unknown.
  return listing.Find(name) >= 0;
}

}  // namespace sw::content

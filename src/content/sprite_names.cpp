/*
 * Holds the fixed lists of sprite names that other code picks from by position. Each list is built
 * on the first call of its function and returned by const reference, so later calls cost no copy
 * and the reference stays valid until the program exits.
 */
#include "content/sprite_names.h"

namespace sw::content {

const std::vector<std::string>& EnemyNames() {
  // The first twelve run in tiers of four, so the index is tier * 4 + kind: "cannon_plus" is 1 * 4
  // + 3 = 7. "weak_ranged_end" at 12 stands outside that pattern, and the bosses follow at 13 and
  // 14.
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

const std::vector<std::string>& CursorNames() {
  static const std::vector<std::string> names = {"cursor_white", "cursor_green", "cursor_yellow",
                                                 "cursor_cyan"};
  return names;
}

const std::vector<std::string>& MageShotNames() {
  // SafeShotSprite appends "_cb" to a name, so "shot_pierce" also needs a picture called
  // "shot_pierce_cb".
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

}  // namespace sw::content

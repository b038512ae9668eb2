#include "content/sprite_names.h"

namespace sw::content {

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

const std::vector<std::string>& CursorNames() {
  static const std::vector<std::string> names = {"cursor_white", "cursor_green", "cursor_yellow",
                                                 "cursor_cyan"};
  return names;
}

}  // namespace sw::content

/*
 * Writes the explicit neighbour links of a widget, all four together or one at a time. A link is
 * set on the given widget only, so a path that leads both ways needs a second call on the
 * neighbour. A null widget is ignored.
 */
#include "interface/game_extensions.h"

namespace Core {

using sw::ui::Selectable;

void GameExtensions::SetNavigation(Selectable* navigation, Selectable* up, Selectable* down,
                                   Selectable* left, Selectable* right) {
  if (!navigation) return;
  navigation->navigation.selectOnUp = up;
  navigation->navigation.selectOnDown = down;
  navigation->navigation.selectOnLeft = left;
  navigation->navigation.selectOnRight = right;
}

// Leaves the other three directions as they were, unlike SetNavigation, which overwrites all four.
void GameExtensions::SetNavigationUp(Selectable* navigation, Selectable* up) {
  if (navigation) navigation->navigation.selectOnUp = up;
}
void GameExtensions::SetNavigationDown(Selectable* navigation, Selectable* down) {
  if (navigation) navigation->navigation.selectOnDown = down;
}
void GameExtensions::SetNavigationLeft(Selectable* navigation, Selectable* left) {
  if (navigation) navigation->navigation.selectOnLeft = left;
}
void GameExtensions::SetNavigationRight(Selectable* navigation, Selectable* right) {
  if (navigation) navigation->navigation.selectOnRight = right;
}

}  // namespace Core

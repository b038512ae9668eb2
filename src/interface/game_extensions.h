#pragma once
// GameExtensions: rewires a widget's explicit neighbours at run time. The widget's navigation
// mode and wrap-around stay as they are; a null neighbour clears that direction.
#include "platform/ui/selectable.h"

namespace Core {

class GameExtensions {
 public:
  static void SetNavigation(sw::ui::Selectable* navigation, sw::ui::Selectable* up,
                            sw::ui::Selectable* down, sw::ui::Selectable* left,
                            sw::ui::Selectable* right);
  static void SetNavigationUp(sw::ui::Selectable* navigation, sw::ui::Selectable* up);
  static void SetNavigationDown(sw::ui::Selectable* navigation, sw::ui::Selectable* down);
  static void SetNavigationLeft(sw::ui::Selectable* navigation, sw::ui::Selectable* left);
  static void SetNavigationRight(sw::ui::Selectable* navigation, sw::ui::Selectable* right);
};

}  // namespace Core

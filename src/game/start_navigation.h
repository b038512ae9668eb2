#pragma once
// StartNavigation: the directional links of the start screen, kept right as the buy buttons come
// and go. Rows from the top: the four selection arrows, the buy buttons (when shown), the start
// control (and the ones beside it), then the buttons of the other screens. Up and down go between
// rows, left and right along one.
#include <vector>

#include "platform/core/component.h"

namespace sw::ui {
class Selectable;
}

namespace sw::game {

class StartNavigation : public ComponentT<StartNavigation> {
 public:
  /// Staff previous, staff next, hat previous, hat next.
  std::vector<Ref<ui::Selectable>> arrows;
  Ref<ui::Selectable> buy_staff;
  Ref<ui::Selectable> buy_hat;
  Ref<ui::Selectable> start;
  /// The control right of the start control (the daily run), if any.
  Ref<ui::Selectable> beside_start;
  /// The control left of the start control (how to play), if any.
  Ref<ui::Selectable> left_of_start;
  /// The other screens' buttons, left to right.
  std::vector<Ref<ui::Selectable>> screens;

  void Start() override { Relink(); }
  void Update() override { Relink(); }
  /// Sets every link for the buttons shown now.
  void Relink();
};

}  // namespace sw::game

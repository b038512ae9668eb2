#pragma once
// Graphic: the base of everything an interface element draws (images, texts). A widget tints
// its target graphic to show its state.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sw {
class Painter;
}

namespace sw::ui {

class Graphic : public Component {
 public:
  Color color = Color::White();
  /// Whether the pointer can hit this graphic (and so the widgets above it).
  bool raycastTarget = true;
  /// The state colour a widget multiplies in (white when no widget drives it).
  Color tint = Color::White();

  /// Draws into `box` (screen pixels) with the final colour; `scale` is pixels per canvas unit.
  virtual void Draw(Painter& painter, Rect box, Color final_color, float scale) const = 0;
  /// The colour after the tint and the groups' alpha.
  Color FinalColor(float group_alpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * group_alpha};
  }
};

}  // namespace sw::ui

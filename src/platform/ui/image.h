#pragma once
// Image: a sprite of the sprite bank (or a plain rectangle without one), tinted, optionally
// filled only in part (health bars, charge meters).
#include <string>

#include "platform/core/component.h"
#include "platform/ui/graphic.h"

namespace sw::ui {

class Image : public ComponentT<Image, Graphic> {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  /// Sprite bank name; empty draws a plain rectangle in the colour.
  std::string sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// 0..1 of the box shown when Filled, from the left (horizontal) or the bottom (vertical).
  float fillAmount = 1;
  /// Rotation of the sprite about its centre, in degrees.
  float angle = 0;

  void Draw(Painter& painter, Rect box, Color final_color, float scale) const override;
};

}  // namespace sw::ui

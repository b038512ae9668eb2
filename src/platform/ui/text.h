#pragma once
// Text: a UTF-8 label with a size in canvas units, a colour and an alignment in its box.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/graphic.h"

namespace sw::ui {

/// Where text sits in its box.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public ComponentT<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  /// Height of the letters in canvas units.
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  /// The font face by name: "sans" (the default, also when empty), "serif", "mono" and their
  /// "-bold" faces, "sans-condensed"... (see platform/render/font_faces.h). An unknown or
  /// uninstalled face draws in the default, with one warning.
  std::string font = "sans";
  /// Breaks long lines at the box's width.
  bool wrap = true;
  /// Dark outline so the text reads over any background.
  bool outline = false;

  void Draw(Painter& painter, Rect box, Color final_color, float scale) const override;
};

}  // namespace sw::ui

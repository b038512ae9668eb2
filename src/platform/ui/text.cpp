/*
 * Copies the label's settings into a TextStyle, with the size scaled, and has the painter draw it.
 */
#include "platform/ui/text.h"

#include "platform/render/painter.h"

namespace sw::ui {

void Text::Draw(Painter& painter, Rect box, Color final_color, float scale) const {
  if (text.empty()) return;
  TextStyle style;
  style.size = fontSize * scale;
  style.color = final_color;
  // The anchors count row by row, three to a row: the remainder is the column, the quotient the
  // row. LowerCenter is 7, so 7 % 3 = 1 is centre and 7 / 3 = 2 is bottom.
  int a = static_cast<int>(alignment);
  style.align = a % 3 == 0 ? TextAlign::Left : a % 3 == 1 ? TextAlign::Center : TextAlign::Right;
  style.valign = a / 3 == 0   ? TextVAlign::Top
                 : a / 3 == 1 ? TextVAlign::Middle
                              : TextVAlign::Bottom;
  style.bold = bold;
  style.font = font;
  style.wrap = wrap;
  style.outline = outline;
  painter.Text(text, box, style);
}

}  // namespace sw::ui

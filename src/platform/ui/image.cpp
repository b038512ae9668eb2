#include "platform/ui/image.h"

#include "platform/render/painter.h"

namespace sw::ui {

void Image::Draw(Painter& painter, Rect box, Color final_color, float /*scale*/) const {
  bool clipped = false;
  if (type == Type::Filled) {
    float f = Clamp01(fillAmount);
    if (f <= 0) return;
    if (f < 1) {
      Rect part = box;
      if (fillMethod == FillMethod::Horizontal) {
        part.w = box.w * f;
      } else {
        part.h = box.h * f;
        part.y = box.y + box.h - part.h;
      }
      // A filled sprite keeps its shape: it is drawn whole and cut, not squeezed.
      painter.PushClip(part);
      clipped = true;
    }
  }
  if (sprite.empty()) {
    painter.FillRect(box, final_color);
  } else {
    painter.Sprite(sprite, box, final_color, angle);
  }
  if (clipped) painter.PopClip();
}

}  // namespace sw::ui

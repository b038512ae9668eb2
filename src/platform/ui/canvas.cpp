/*
 * Decides which canvases form layers of their own, keeps enabled canvases on the render list, and
 * converts between screen pixels and canvas units.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace sw::ui {

bool Canvas::isLayer() const {
  if (overrideSorting || !gameObject()) return true;
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

// Blends the two ratios as logarithms, so at match 0.5 a doubled width and a halved height cancel
// out. At the same match, 3840 x 1080 gives lw 1, lh 0 and a scale of about 1.41.
float Canvas::ScaleFor(Vec2 screen, float match) {
  if (screen.x <= 0 || screen.y <= 0) return 1;
  float lw = std::log2(screen.x / kReferenceSize.x);
  float lh = std::log2(screen.y / kReferenceSize.y);
  float m = Clamp01(match);
  return std::exp2(lw + (lh - lw) * m);
}

void Canvas::OnEnable() {
  RenderList<Canvas>::Join(this, render_slot_);
}
void Canvas::OnDisable() {
  RenderList<Canvas>::Leave(this, render_slot_);
}
Canvas::~Canvas() {
  RenderList<Canvas>::Leave(this, render_slot_);
}

Rect Canvas::ReferenceRect(Vec2 screen) const {
  float s = ScaleFactor(screen);
  if (screen.x <= 0 || screen.y <= 0) return {0, 0, kReferenceSize.x, kReferenceSize.y};
  return {0, 0, screen.x / s, screen.y / s};
}

}  // namespace sw::ui

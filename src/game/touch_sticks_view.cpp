/*
 * On each Update, shows or hides both sticks by whether there is a touchscreen and places each
 * visible knob from its stick's direction.
 */
#include "game/touch_sticks_view.h"

#include "input/on_screen_stick.h"
#include "platform/devices/devices.h"
#include "platform/ui/rect_transform.h"

namespace sw::game {

void TouchSticksView::Show(const Stick& s, bool shown) const {
  GameObject* base = s.base.get();
  if (!base) return;
  // SetActive is called only when the state differs, not on every frame.
  if (base->activeSelf() != shown) base->SetActive(shown);
  if (!shown) return;
  const OnScreenStick* stick = s.stick.get();
  ui::RectTransform* knob = s.knob.get();
  if (!stick || !knob) return;
  const Vec2 d = stick->Direction();
  // The canvas's y runs down, the stick's up.
  knob->anchoredPosition = Vec2{d.x, -d.y} * reach;
}

void TouchSticksView::Update() {
  const bool touch = Devices::touchscreen();
  Show(move, touch);
  Show(aim, touch);
}

}  // namespace sw::game

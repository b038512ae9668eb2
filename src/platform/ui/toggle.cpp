/*
 * Flips isOn on a left click or a submit and enables the graphic to match. Both go through Set,
 * which ignores an unchanged state and updates the graphic before it tells the listeners, so they
 * find the widget already in its new state.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"

namespace sw::ui {

void Toggle::Awake() {
  Selectable::Awake();
  UpdateGraphic();
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  UpdateGraphic();
}

void Toggle::Set(bool on) {
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != MouseButton::Left || !IsActive() || !IsInteractable()) return;
  Set(!isOn);
}

void Toggle::OnSubmit(BaseEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  Set(!isOn);
  FlashPressed();
}

}  // namespace sw::ui

#include "platform/ui/button.h"

namespace sw::ui {

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != MouseButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) {
  Press();
  // The click actions may have hidden the button or switched it off.
  if (!IsActive() || !IsInteractable()) return;
  FlashPressed();
}

}  // namespace sw::ui

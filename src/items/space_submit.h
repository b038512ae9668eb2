#pragma once
// Space confirms the selected shop card or reroll card, as Enter and the gamepad's south button
// do. (Space is also the jump key; the mage ignores it while the shop is open, and the shop's
// guard keeps a jump of the fight from buying.)
#include "platform/devices/devices.h"
#include "platform/ui/button.h"
#include "platform/ui/press_guard.h"

namespace sw {

/// Presses `button` as a submit would when Space went down this frame.
inline void SubmitOnSpace(ui::Button* button) {
  if (!button || !Devices::GetKeyDown("space")) return;
  if (!ui::PressGuard::Allows(button->gameObject(), "<Keyboard>/space")) return;
  ui::BaseEventData e;
  button->OnSubmit(e);
}

}  // namespace sw

#include "interface/select_button.h"

#include "input/input_manager.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace Core {

void SelectButton::Awake() {
  BetterButton::Awake();
  sw::GameObject* buy = scene() ? scene()->FindWithTag("BuyUpgradeBtn") : nullptr;
  _buyButton = buy ? buy->GetComponent<sw::ui::Button>() : nullptr;
  if (!_buyButton) sw::Log::Warning("SelectButton: no button tagged \"BuyUpgradeBtn\"");
}

void SelectButton::OnSelect(sw::ui::BaseEventData& e) {
  BetterButton::OnSelect(e);
  // A click action may select this entry again (the upgrade screen's refresh gives the focus
  // back to what held it): that selection must not run the actions once more, or it never ends.
  if (!sw::InputManager::IsGamepad() || picking_) return;
  picking_ = true;
  onClick.Invoke();
  picking_ = false;
}

void SelectButton::OnSubmit(sw::ui::BaseEventData& e) {
  BetterButton::OnSubmit(e);
  if (!IsInteractable() || !IsActive() || !sw::InputManager::IsGamepad()) return;
  // The buy button's own submit: its press, its actions and (for a better button) its sound.
  if (sw::ui::Button* buy = _buyButton.get(); buy && buy != this) buy->OnSubmit(e);
}

}  // namespace Core

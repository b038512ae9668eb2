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
  if (sw::InputManager::IsGamepad()) onClick.Invoke();
}

void SelectButton::OnSubmit(sw::ui::BaseEventData& e) {
  BetterButton::OnSubmit(e);
  if (!IsInteractable() || !IsActive() || !sw::InputManager::IsGamepad()) return;
  // The buy button's own submit: its press, its actions and (for a better button) its sound.
  if (sw::ui::Button* buy = _buyButton.get(); buy && buy != this) buy->OnSubmit(e);
}

}  // namespace Core

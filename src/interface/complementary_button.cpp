#include "interface/complementary_button.h"

#include "input/input_manager.h"
#include "platform/core/time.h"
#include "platform/ui/event_system.h"

namespace Core {

void ComplementaryButton::Awake() {
  BetterButton::Awake();
  _mainButton = dynamic_cast<sw::ui::Button*>(navigation.selectOnUp.get());
}

void ComplementaryButton::OnSelect(sw::ui::BaseEventData& e) {
  BetterButton::OnSelect(e);
  isSelected = true;
  selected_frame_ = sw::Time::frameCount();
  if (sw::InputManager::IsGamepad()) onClick.Invoke();
}

void ComplementaryButton::Update() {
  // Only from the next frame on, whether this runs before or after the event system.
  if (!isSelected || sw::Time::frameCount() <= selected_frame_) return;
  isSelected = false;
  sw::ui::EventSystem* es = sw::ui::EventSystem::current();
  if (!es) return;
  es->SetSelectedGameObject(nullptr);
  if (sw::ui::Button* main = _mainButton.get()) main->Select();
}

}  // namespace Core

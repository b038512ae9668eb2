/*
 * Shows one of two help panels to match the active device, following GamepadOnline while the
 * window is enabled.
 */
#include "interface/how_to_play.h"

#include "input/input_manager.h"
#include "platform/core/game_object.h"

namespace Core {

void HowToPlay::OnEnable() {
  Window::OnEnable();
  // A device switch made while the window was disabled was not heard, so the panels are set afresh
  // here.
  ControllerChanged(sw::InputManager::IsGamepad());
  sw::InputManager::GamepadOnline.Add(this, &HowToPlay::ControllerChanged);
}

void HowToPlay::OnDisable() {
  Window::OnDisable();
  sw::InputManager::GamepadOnline.Remove(this, &HowToPlay::ControllerChanged);
}

void HowToPlay::ControllerChanged(bool isGamepad) {
  if (sw::GameObject* g = _gamepadInstruction.get()) g->SetActive(isGamepad);
  if (sw::GameObject* m = _mouseInstruction.get()) m->SetActive(!isGamepad);
}

}  // namespace Core

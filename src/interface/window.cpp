#include "interface/window.h"

#include "input/input_manager.h"

namespace Core {

void Window::OnEnable() {
  ++generation_;
  StartRoutine(ListenToBackSoon(generation_));
}

sw::Routine Window::ListenToBackSoon(int generation) {
  co_await sw::WaitForSecondsRealtime{kBackDelay};
  if (generation != generation_ || listening_ || !isActiveAndEnabled()) co_return;
  listening_ = true;
  sw::InputManager::Back.Add(this, &Window::CloseWindow);
}

void Window::OnDisable() {
  ++generation_;
  if (!listening_) return;
  listening_ = false;
  sw::InputManager::Back.Remove(this, &Window::CloseWindow);
}

void Window::CloseWindow() {
  if (sw::ui::Button* b = closeBtn.get()) b->onClick.Invoke();
}

}  // namespace Core

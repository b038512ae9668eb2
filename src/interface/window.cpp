#include "interface/window.h"

#include "input/input_manager.h"
#include "platform/scene/scene.h"
#include "platform/ui/dropdown.h"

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
  // The same Escape or east button also closes an open drop-down list (the toolkit's cancel);
  // that press is for the list, not for the window behind it.
  if (sw::Scene* s = scene())
    for (auto* d : s->FindObjectsOfType<sw::ui::Dropdown>())
      if (d->IsExpanded()) return;
  if (sw::ui::Button* b = closeBtn.get()) b->onClick.Invoke();
}

}  // namespace Core

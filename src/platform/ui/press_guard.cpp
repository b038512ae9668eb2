/*
 * Decides whether a press may act on an object by asking the active guards on it and its
 * ancestors, which time themselves from OnEnable.
 */
#include "platform/ui/press_guard.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace sw::ui {

bool PressGuard::PlaysTheGame(std::string_view control) {
  if (IsPlayControl)
    if (std::optional<bool> plays = IsPlayControl(control)) return *plays;
  return control != "<Keyboard>/enter";
}

void PressGuard::OnEnable() {
  shown_frame_ = Time::frameCount();
  shown_at_ = Time::unscaledTime();
}

bool PressGuard::Holds(bool play_control) const {
  // A press read in the frame that showed the panel went down before the panel was there.
  if (Time::frameCount() <= shown_frame_) return true;
  // With guard at 0.5, a play control is held at 0.3 s and passes at 0.5; the 1e-9 absorbs
  // rounding in the subtraction.
  return play_control && Time::unscaledTime() - shown_at_ + 1e-9 < guard;
}

bool PressGuard::AllowsPress(const GameObject* object, bool play_control) {
  // One holding guard refuses the press; a null object has no chain to walk and is allowed.
  for (const GameObject* g = object; g; g = g->parent())
    for (const auto& c : g->components())
      if (auto* p = dynamic_cast<const PressGuard*>(c.get());
          p && p->isActiveAndEnabled() && p->Holds(play_control))
        return false;
  return true;
}

bool PressGuard::Allows(const GameObject* object, std::string_view control) {
  return AllowsPress(object, PlaysTheGame(control));
}

bool PressGuard::AllowsTouch(const GameObject* object) {
  return AllowsPress(object, true);
}

// A play control faces both the frame and the time test, so when it passes, every control does.
bool PressGuard::Settled(const GameObject* object) {
  return AllowsPress(object, true);
}

}  // namespace sw::ui

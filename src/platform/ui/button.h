#pragma once
// Button: runs its click actions on a left click or a submit while interactable.
#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace sw::ui {

class Button : public ComponentT<Button, Selectable>,
               public PointerClickHandler,
               public SubmitHandler {
 public:
  /// The click actions, wired by the scene.
  Event<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 protected:
  /// Runs the click actions when the button is shown and interactable.
  void Press();
};

}  // namespace sw::ui

#pragma once
// Toggle: an on/off switch; a left click or a submit flips it.
#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace sw::ui {

class Toggle : public ComponentT<Toggle, Selectable>,
               public PointerClickHandler,
               public SubmitHandler {
 public:
  bool isOn = true;
  /// Shown while on (the check mark).
  Ref<Graphic> graphic;
  /// Fired with the new state when it changes through the widget or Set.
  Event<bool> onValueChanged;

  void Awake() override;
  /// Sets the state and tells the listeners when it changed.
  void Set(bool on);
  /// Sets the state without telling anyone (loading settings).
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 private:
  void UpdateGraphic();
};

}  // namespace sw::ui

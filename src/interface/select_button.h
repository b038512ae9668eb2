#pragma once
// SelectButton: an entry of a choice list that works with one shared buy button (the object
// tagged "BuyUpgradeBtn"). With a gamepad, focusing an entry picks it and confirming it buys.
#include "interface/better_button.h"

namespace Core {

class SelectButton : public sw::ComponentT<SelectButton, BetterButton> {
 public:
  void Awake() override;
  void OnSelect(sw::ui::BaseEventData& e) override;
  void OnSubmit(sw::ui::BaseEventData& e) override;

  sw::Ref<sw::ui::Button> _buyButton;

 private:
  bool picking_ = false;  // running the click actions of a selection
};

}  // namespace Core

#pragma once
// ComplementaryButton: a secondary button under a main one (its explicit "up" neighbour). The
// focus never stays on it: the frame after it is selected the focus goes back to the main
// button; with a gamepad, moving onto it runs its click actions at once.
#include "interface/better_button.h"

namespace Core {

class ComplementaryButton : public sw::ComponentT<ComplementaryButton, BetterButton> {
 public:
  void Awake() override;
  void OnSelect(sw::ui::BaseEventData& e) override;
  void Update() override;

  /// Selected in the current frame; cleared (and the focus handed back) in the next one.
  bool isSelected = false;
  sw::Ref<sw::ui::Button> _mainButton;

 private:
  long selected_frame_ = -1;
};

}  // namespace Core

#pragma once
// HowToPlay: the controls help window; shows the gamepad or the mouse-and-keyboard panel for
// whichever device family is active, swapping them the moment the player switches.
#include "interface/window.h"

namespace Core {

class HowToPlay : public sw::ComponentT<HowToPlay, Window> {
 public:
  sw::Ref<sw::GameObject> _mouseInstruction;
  sw::Ref<sw::GameObject> _gamepadInstruction;

  void OnEnable() override;
  void OnDisable() override;
  /// Shows the gamepad panel exactly when `isGamepad`, the mouse panel otherwise.
  void ControllerChanged(bool isGamepad);
};

}  // namespace Core

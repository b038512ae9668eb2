#pragma once
// ExitGame: the leave-the-game control. J on the keyboard presses its button from anywhere.
#include "platform/ui/button.h"

namespace Core {

class ExitGame : public sw::ComponentT<ExitGame> {
 public:
  sw::Ref<sw::ui::Button> b;

  void Start() override;
  void Update() override;
  /// Logs and quits the application.
  void QuitGame();
};

}  // namespace Core

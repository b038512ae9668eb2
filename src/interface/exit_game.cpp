#include "interface/exit_game.h"

#include "platform/core/game_object.h"
#include "platform/devices/devices.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/ui/text_input.h"

namespace Core {

void ExitGame::Start() {
  b = GetComponent<sw::ui::Button>();
}

void ExitGame::Update() {
  if (!sw::Devices::GetKeyDown("j")) return;
  // A J typed into a text field (the player's name) is a letter, not a request to quit.
  if (sw::ui::TextInput::active()) return;
  if (sw::ui::Button* button = b.get()) button->onClick.Invoke();
}

void ExitGame::QuitGame() {
  sw::Log::Info("Hello World");
  if (sw::Engine* e = engine()) e->Quit();
}

}  // namespace Core

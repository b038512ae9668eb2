#include "game/auto_pause.h"

#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "input/input_manager.h"
#include "items/shop_manager.h"
#include "items/transcendence.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/log/log.h"

namespace sw::game {

void AutoPause::Start() {
  was_focused_ = Devices::windowFocused();
  was_gamepad_ = InputManager::IsGamepad();
  pad_id_ = Devices::gamepadId();
}

bool AutoPause::PlayUnderWay() const {
  const WaveManager* waves = wave_manager.get();
  return waves && waves->wave_number > 0 && !waves->paused && waves->state == "wave" &&
         !ShopManager::OnScreen && !Transcendence::OnScreen && Time::timeScale() != 0 &&
         gameplay::Live(waves->players_stats);
}

void AutoPause::Update() {
  const bool focused = Devices::windowFocused();
  // The pad in use is gone when the one that was "the gamepad" is no longer first (or there),
  // whichever of this and the input manager noticed first this frame.
  const bool pad_gone = was_gamepad_ && pad_id_ >= 0 && Devices::gamepadId() != pad_id_;
  const bool focus_lost = was_focused_ && !focused;
  was_focused_ = focused;
  was_gamepad_ = InputManager::IsGamepad() && Devices::gamepadConnected();
  pad_id_ = Devices::gamepadId();

  if (!(focus_lost || pad_gone) || !PlayUnderWay()) return;
  WaveManager* waves = wave_manager.get();
  Log::Info(focus_lost ? "Paused: the window lost the focus"
                       : "Paused: the gamepad in use was unplugged");
  waves->PauseGame();
  if (GameObject* options = gameplay::Live(waves->options_screen)) options->SetActive(true);
}

}  // namespace sw::game

#pragma once
// StartControl: the start screen's play button (tagged "StartGame"). Pressed by any device, it
// hides the start screen, starts the run and leaves the pause the scene opened in.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {
class WaveManager;
}

namespace sw::game {

class StartControl : public ComponentT<StartControl> {
 public:
  Ref<GameObject> start_screen;
  Ref<WaveManager> wave_manager;
  /// The wave the run begins at (1 for the first).
  int first_wave = 1;
  /// The policy that takes the shops before a late first wave ("" for none), and the seed of
  /// its own choices.
  std::string build;
  uint64_t build_seed = 1;

  /// The button's click action.
  void Press();
  void Awake() override;

 private:
  bool pressed_ = false;
};

}  // namespace sw::game

#pragma once
// AutoPause: pauses a wave by itself when the window loses the input focus or the gamepad the
// player was using is unplugged, as the pause key would (pause panel and options shown). Only
// the player resumes: getting the focus back or plugging the pad in again changes nothing.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace sw {
class WaveManager;
}

namespace sw::game {

class AutoPause : public ComponentT<AutoPause> {
 public:
  Ref<WaveManager> wave_manager;

  void Start() override;
  void Update() override;

 private:
  /// A wave is being fought and nothing else holds play (pause, shop, announcement, game over).
  bool PlayUnderWay() const;

  bool was_focused_ = true;
  bool was_gamepad_ = false;
  int pad_id_ = -1;
};

}  // namespace sw::game

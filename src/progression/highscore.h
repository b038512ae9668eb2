#pragma once
// Highscore: a countdown label of the game-over panel, shown in whole seconds.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

namespace ui {
class Text;
}

class Highscore : public ComponentT<Highscore> {
 public:
  Ref<ui::Text> time_text;
  float update_time = 2;

  void Update() override;
};

}  // namespace sw

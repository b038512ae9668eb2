#pragma once
// HighscoresManager: the game-over panel's waiting rows and the wave the run reached.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

namespace ui {
class Text;
}

class Highscore;
class WaveManager;

class HighscoresManager : public ComponentT<HighscoresManager> {
 public:
  std::vector<Ref<ui::Text>> highscore_text;
  Ref<Highscore> highscore_manager;
  Ref<ui::Text> highscore_before_text;
  Ref<WaveManager> wave_manager;

  void Start() override;
};

}  // namespace sw

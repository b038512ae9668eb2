/*
 * Once, at start, pauses the game through the wave manager and fills the waiting rows and the wave
 * text.
 */
#include "game/highscores_manager.h"

#include <string>

#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "platform/ui/text.h"
#include "progression/highscore.h"

namespace sw {

void HighscoresManager::Start() {
  WaveManager* waves = wave_manager.get();
  // Fallback when no manager was wired; with neither, nothing pauses and the wave reads 0.
  if (!waves) waves = gameplay::Live(WaveManager::Instance);
  if (waves) waves->PauseGame();
  // An empty slot still uses up its number.
  for (size_t i = 0; i < highscore_text.size(); ++i)
    if (ui::Text* row = highscore_text[i].get())
      row->text = std::to_string(i + 1) + ". Fetching...";
  highscore_manager = GetComponent<Highscore>();
  if (ui::Text* t = highscore_before_text.get())
    t->text = waves ? std::to_string(waves->wave_number) : "0";
}

}  // namespace sw

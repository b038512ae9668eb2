#include "game/start_control.h"

#include "game/autoplay_policy.h"
#include "game/late_start.h"
#include "gameplay/wave_manager.h"
#include "platform/core/random.h"
#include "platform/ui/button.h"

namespace sw::game {

void StartControl::Awake() {
  if (auto* button = GetComponent<ui::Button>()) button->onClick.Add(this, &StartControl::Press);
}

void StartControl::Press() {
  WaveManager* waves = wave_manager.get();
  // One run a scene: a second press in the same frame starts nothing more.
  if (!waves || pressed_) return;
  pressed_ = true;
  // A plain run after a daily one in the same session draws from the one sequence again.
  Random::EndSideStreams();
  if (GameObject* screen = start_screen.get()) screen->SetActive(false);
  if (first_wave > 1 && waves->wave_number == 0) {
    waves->SetWave(first_wave - 1);
    if (const auto policy = ParseAutoplayPolicy(build))
      waves->before_first_wave = [this, policy] {
        if (Scene* s = scene()) TakeShopsAhead(*s, *policy, first_wave, build_seed);
      };
  }
  waves->StartGame();
  waves->before_first_wave = nullptr;
  waves->UnpauseGame();
}

}  // namespace sw::game

#include "progression/highscore.h"

#include <cmath>
#include <string>

#include "platform/core/time.h"
#include "platform/ui/text.h"

namespace sw {

void Highscore::Update() {
  if (update_time <= 0) return;
  // Real time: the game-over panel it sits on keeps the game paused.
  update_time -= Time::unscaledDeltaTime();
  if (ui::Text* t = time_text.get())
    t->text = std::to_string(static_cast<long>(std::nearbyint(update_time)));
}

}  // namespace sw

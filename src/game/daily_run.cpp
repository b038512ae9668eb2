/*
 * Ties a run's randomness to the session day. A click on the button seeds the generator, presses
 * the ordinary start control and then switches to side streams, in that order. A label component
 * writes the same seed beneath the button each time it is enabled or the language changes.
 */
#include "game/daily_run.h"

#include <string>

#include "game/scene_builders.h"
#include "game/scene_context.h"
#include "game/screen_parts.h"
#include "game/start_control.h"
#include "interface/better_button.h"
#include "platform/core/random.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "replay/session.h"

namespace sw::game {

ui::Selectable* BuildDailyRunChoice(SceneContext& ctx, GameObject* screen, StartControl* start) {
  Scene& s = ctx.scene;
  auto* daily =
      MenuButton(s, screen, "DailyRun", {1200, 828, 330, 84}, "UI", "daily_run", ctx.look);
  ui::Text* seed = Label(s, screen, "DailySeed", "", 26, {1200, 912, 330, 36});
  seed->color = {0.8f, 0.86f, 1, 1};
  seed->gameObject()->AddComponent<DailySeedLabel>()->label = seed;
  Ref<StartControl> control = start;
  daily->onClick.AddCallback(
      [control] {
        StartControl* c = control.get();
        // The callback keeps a Ref, so a start control that is gone by the time of the click ends
        // it before any reseeding.
        if (!c) return;
        // Seeded as the run starts, and the waves and shops from sequences of the day's own,
        // so they are the same for every player that day whatever happens in each run.
        const uint64_t day_seed = replay::DailySeed(replay::SessionDay());
        Random::Seed(day_seed);
        c->Press();
        Random::UseSideStreams(day_seed);
      },
      daily);
  return daily;
}

void DailySeedLabel::OnEnable() {
  Localization::selectedLanguageChanged.Add(this, &DailySeedLabel::Refresh);
  // Language changes go unheard while disabled, so the text is rebuilt on each enable.
  Refresh();
}

void DailySeedLabel::OnDisable() {
  Localization::selectedLanguageChanged.Remove(this, &DailySeedLabel::Refresh);
}

void DailySeedLabel::Refresh(int) {
  ui::Text* t = label.get();
  if (!t) return;
  std::string text = Localization::GetText("UI", "daily_seed");
  const std::string seed = std::to_string(replay::DailySeed(replay::SessionDay()));
  // With seed 42, "Seed {0}" becomes "Seed 42"; a text without the placeholder gets a space and
  // the number at its end.
  if (auto at = text.find("{0}"); at != std::string::npos)
    text.replace(at, 3, seed);
  else
    text += " " + seed;
  t->text = text;
}

}  // namespace sw::game

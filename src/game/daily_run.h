#pragma once
// The start screen's daily run: a button that seeds the run from the UTC date before starting
// it, so every player starts that day's run from the same seed, shown under it.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw::ui {
class Selectable;
class Text;
}  // namespace sw::ui

namespace sw::game {

struct SceneContext;
class StartControl;

/// The button and the seed label, beside the play button; returns the button.
ui::Selectable* BuildDailyRunChoice(SceneContext& ctx, GameObject* screen, StartControl* start);

/// Keeps the seed label in the selected language.
class DailySeedLabel : public ComponentT<DailySeedLabel> {
 public:
  Ref<ui::Text> label;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh(int language = 0);
};

}  // namespace sw::game

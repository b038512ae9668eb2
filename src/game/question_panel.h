#pragma once
// A yes-or-no question over a screen, for choices that cannot be undone (resetting the upgrades,
// giving up a run). The safe answer holds the focus, the focus cannot leave the two answers,
// and the backdrop keeps the pointer off the screen behind.
#include <functional>
#include <string>

#include "game/scene_context.h"
#include "platform/ui/button.h"

namespace sw::game {

struct QuestionPanel {
  /// The question's root, built hidden; `asker` shows it.
  GameObject* root = nullptr;
  ui::Button* yes = nullptr;
  ui::Button* no = nullptr;
};

/// A question under `parent` with a line and a note from the string table `table`. `asker`
/// shows it; No hides it and gives the focus back to `asker`; Yes runs `on_yes`, then does the
/// same.
QuestionPanel BuildQuestion(SceneContext& ctx, GameObject* parent, ui::Button* asker,
                            const std::string& table, const std::string& question,
                            const std::string& note, std::function<void()> on_yes);

}  // namespace sw::game

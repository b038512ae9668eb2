/*
 * Folds the canvas groups on an object and its ancestors into one state, with alphas multiplied
 * and flags and-ed.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"

namespace sw::ui {

GroupState EffectiveGroupState(const GameObject* object) {
  GroupState s;
  for (const GameObject* g = object; g; g = g->parent()) {
    bool stop = false;
    for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
      if (!cg->enabled()) continue;
      s.alpha *= cg->alpha;
      s.interactable = s.interactable && cg->interactable;
      s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts;
      // Takes effect after the inner loop, so the other groups on this same object still count.
      stop = stop || cg->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace sw::ui

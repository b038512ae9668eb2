#pragma once
// CanvasGroup: fades, disables or hides from the pointer a whole branch of the interface.
#include "platform/core/component.h"

namespace sw {
class GameObject;
}

namespace sw::ui {

class CanvasGroup : public ComponentT<CanvasGroup> {
 public:
  /// Multiplies the alpha of every graphic below.
  float alpha = 1;
  /// False makes every widget below non-interactable.
  bool interactable = true;
  /// False lets the pointer pass through the branch: no hover, no click.
  bool blocksRaycasts = true;
  /// True stops the groups above from applying here.
  bool ignoreParentGroups = false;
};

/// What the canvas groups above (and on) an object add up to.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

/// The combined groups from `object` up to its root (inactive or disabled groups skipped).
GroupState EffectiveGroupState(const GameObject* object);

}  // namespace sw::ui

#include <functional>

namespace sw::ui {
/// A switch for the group's pointer hits that stays harmless after the group is gone: what the
/// input manager's _mainCanvas expects.
inline std::function<void(bool)> PointerHitsSwitch(CanvasGroup* group) {
  Ref<CanvasGroup> ref(group);
  return [ref](bool takes_pointer_hits) {
    if (CanvasGroup* g = ref.get()) g->blocksRaycasts = takes_pointer_hits;
  };
}
}  // namespace sw::ui

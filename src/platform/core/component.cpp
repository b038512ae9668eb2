/*
 * Forwards a component's questions to the object carrying it, and runs OnEnable or OnDisable when
 * its own switch changes. The plain forwarders use game_object_ untested, so they need it set
 * first.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"

namespace sw {

Transform& Component::transform() const {
  return game_object_->transform();
}
Scene* Component::scene() const {
  return game_object_->scene();
}
const std::string& Component::tag() const {
  return game_object_->tag();
}
bool Component::CompareTag(std::string_view t) const {
  return game_object_->CompareTag(t);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && game_object_ && !game_object_->isDestroying() &&
         game_object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // enabled_ is already stored, so the choice is kept even where no hook may run yet.
  if (!game_object_ || game_object_->isTemplate() || !awoken_ || destroyed_) return;
  if (!game_object_->activeInHierarchy()) return;
  if (enabled && !enable_called_) {
    // Set before the hook, so a SetEnabled(false) made inside OnEnable still gets its OnDisable.
    enable_called_ = true;
    OnEnable();
  } else if (!enabled && enable_called_) {
    enable_called_ = false;
    OnDisable();
  }
}

}  // namespace sw

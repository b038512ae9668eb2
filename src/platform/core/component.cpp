#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/scene/scene.h"

namespace sw {

Transform& Component::transform() const {
  return game_object_->transform();
}
Scene* Component::scene() const {
  return game_object_->scene();
}
Engine* Component::engine() const {
  return scene() ? scene()->engine() : nullptr;
}
const std::string& Component::tag() const {
  return game_object_->tag;
}
bool Component::CompareTag(const std::string& t) const {
  return game_object_->tag == t;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && game_object_ && game_object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!game_object_ || game_object_->isTemplate() || !awoken_ || destroyed_) return;
  if (!game_object_->activeInHierarchy()) return;
  if (enabled && !enable_called_) {
    enable_called_ = true;
    OnEnable();
  } else if (!enabled && enable_called_) {
    enable_called_ = false;
    OnDisable();
  }
}

void Component::StartRoutine(Routine routine) {
  if (Scene* s = scene()) s->StartRoutine(this, std::move(routine));
}
void Component::StopAllRoutines() {
  if (Scene* s = scene()) s->StopRoutines(this);
}
void Component::Invoke(std::function<void()> fn, float delay) {
  if (Scene* s = scene()) s->Invoke(this, std::move(fn), delay);
}
void Component::CancelInvoke() {
  if (Scene* s = scene()) s->CancelInvoke(this);
}

}  // namespace sw

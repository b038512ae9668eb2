// The operations of GameObject and Component that act through their scene (waking added
// components, showing and hiding, routines and delayed calls). They live with the scene so the
// core types need no scene header.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/scene/scene.h"

namespace sw {

void GameObject::SetActive(bool active) {
  if (active == active_self_) return;
  bool was_active = activeInHierarchy();
  active_self_ = active;
  RefreshActiveInHierarchy();
  if (is_template_ || !scene_) return;
  bool now_active = activeInHierarchy();
  if (was_active == now_active) return;
  if (now_active)
    scene_->Activate(this);
  else
    scene_->Deactivate(this);
}

GameObject* GameObject::CreateChild(std::string child_name) {
  if (is_template_) return scene_->NewObject(std::move(child_name), this, true);
  return scene_->CreateObject(std::move(child_name), this);
}

void GameObject::SetTag(std::string new_tag) {
  if (new_tag == tag_) return;
  std::string old_tag = std::move(tag_);
  tag_ = std::move(new_tag);
  if (indexed_) scene_->index_.Retag(this, old_tag);
}

void GameObject::Reindex() {
  if (scene_) scene_->Reindex(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->game_object_ = this;
  raw->lookup_order_ = ++next_component_order_;
  components_.push_back(std::move(c));
  if (indexed_) scene_->index_.AddComponent(raw);
  if (is_template_ || !scene_) return;
  if (scene_->building() || !activeInHierarchy()) {
    awake_pending_ = true;  // Awake when the scene is finished or the object is shown
    return;
  }
  scene_->AwakeAndEnable(raw);
}

Engine* Component::engine() const {
  return scene() ? scene()->engine() : nullptr;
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

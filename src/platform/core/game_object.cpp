#include "platform/core/game_object.h"

#include "platform/scene/scene.h"

namespace sw {

GameObject::GameObject(Scene* scene, std::string object_name, bool is_template)
    : name(std::move(object_name)), scene_(scene), transform_(this), is_template_(is_template) {}

GameObject::~GameObject() {
  // Components go first, while the object they point at still exists.
  components_.clear();
  if (transform_.parent_) std::erase(transform_.parent_->children_, &transform_);
  for (Transform* c : transform_.children_) c->parent_ = nullptr;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent())
    if (!g->active_self_) return false;
  return true;
}

bool GameObject::keptOnLoad() const {
  const GameObject* root = this;
  while (root->parent()) root = root->parent();
  return root->keep_on_load_;
}

GameObject* GameObject::parent() const {
  return transform_.parent_ ? transform_.parent_->game_object_ : nullptr;
}

void GameObject::SetActive(bool active) {
  if (active == active_self_) return;
  bool was_active = activeInHierarchy();
  active_self_ = active;
  if (is_template_ || !scene_) return;
  bool now_active = activeInHierarchy();
  if (was_active == now_active) return;
  if (now_active)
    scene_->Activate(this);
  else
    scene_->Deactivate(this);
}

GameObject* GameObject::CreateChild(std::string child_name) {
  if (is_template_) {
    GameObject* t = scene_->NewObject(std::move(child_name), this, true);
    return t;
  }
  return scene_->CreateObject(std::move(child_name), this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->game_object_ = this;
  components_.push_back(std::move(c));
  if (is_template_ || !scene_) return;
  if (scene_->building() || !activeInHierarchy()) {
    awake_pending_ = true;  // Awake when the scene is finished or the object is shown
    return;
  }
  scene_->AwakeAndEnable(raw);
}

}  // namespace sw

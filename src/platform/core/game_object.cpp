#include "platform/core/game_object.h"

#include <string>

#include "platform/core/change_list.h"
#include "platform/log/log.h"

namespace sw {

GameObject::GameObject(Scene* scene, std::string object_name, bool is_template)
    : name(std::move(object_name)), scene_(scene), transform_(this), is_template_(is_template) {}

GameObject::~GameObject() {
  // Out of the scene's lookups before anything goes (a scene removes it there on destruction;
  // this only guards against a path that did not).
  if (indexed_) {
    destroying_ = true;
    Reindex();
  }
  // Components go first, while the object they point at still exists.
  components_.clear();
  if (transform_.parent_) std::erase(transform_.parent_->children_, &transform_);
  for (Transform* c : transform_.children_) {
    c->parent_ = nullptr;
    c->game_object_->RefreshActiveInHierarchy();
  }
}

void GameObject::RefreshActiveInHierarchy() {
  const GameObject* p = parent();
  bool now = active_self_ && (!p || p->active_in_hierarchy_);
  // A tree under an object whose value held keeps its own values.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  Reindex();
  for (Transform* c : transform_.children_) c->game_object_->RefreshActiveInHierarchy();
}

bool GameObject::keptOnLoad() const {
  const GameObject* root = this;
  while (root->parent()) root = root->parent();
  return root->keep_on_load_;
}

GameObject* GameObject::parent() const {
  return transform_.parent_ ? transform_.parent_->game_object_ : nullptr;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= 32) {
    Log::Warning("layer " + std::to_string(layer) + " of " + name + " is out of range; using 0");
    layer = 0;
  }
  if (layer == layer_) return;
  layer_ = layer;
  MarkChanged(ChangeList::kLayer);
}

void GameObject::MarkChanged(uint8_t what) {
  if (!changes_) return;
  // Only the first change lists the object: kMoved then kLayer leaves one entry with bits 5. Until
  // the bits return to 0, nothing lists it again.
  if (change_bits_ == 0) changes_->Add(this, handle());
  change_bits_ |= what;
}

}  // namespace sw

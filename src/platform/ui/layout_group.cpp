/*
 * Decides which layout groups must place their children again, and in what order. ApplyLayouts
 * sorts a scene's listed groups by depth and refreshes each; Refresh compares box, settings and
 * children with those of the last arrangement and calls the subclass's Arrange only on a
 * difference. Subclasses place children through AlignOffset and Place.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

namespace sw::ui {

// Arranging, recording and comparing all go through this one filter, so they agree on which
// children count and in what order.
template <class F>
void LayoutGroup::ForEachChild(F&& fn) const {
  for (Transform* t : gameObject()->transform().children()) {
    GameObject* c = t->gameObject();
    if (!c->activeSelf() || c->isDestroying()) continue;
    if (auto* rt = c->GetComponent<RectTransform>()) fn(rt);
  }
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  ForEachChild([&](RectTransform* rt) { out.push_back(rt); });
  return out;
}

Vec2 LayoutGroup::AlignOffset(Vec2 used, Vec2 inner) const {
  int a = static_cast<int>(childAlignment);
  float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
  return {(inner.x - used.x) * fx, (inner.y - used.y) * fy};
}

// Arrange works inside the padding; the padding is added back here, so subclasses must leave it
// out of their offsets.
void LayoutGroup::Place(RectTransform* child, float x, float y, float w, float h) const {
  child->SetRect(padding.left + x, padding.top + y, w, h);
}

void LayoutGroup::OnEnable() {
  dirty_ = true;
  RenderList<LayoutGroup>::Join(this, render_slot_);
}
void LayoutGroup::OnDisable() {
  RenderList<LayoutGroup>::Leave(this, render_slot_);
}
LayoutGroup::~LayoutGroup() {
  RenderList<LayoutGroup>::Leave(this, render_slot_);
}

// The generation tells a new child from a freed one whose index was used again.
LayoutGroup::ChildBox LayoutGroup::BoxOf(const RectTransform* c) {
  return {c->handle().index, c->handle().generation, c->anchorMin, c->anchorMax,
          c->pivot,          c->anchoredPosition,    c->sizeDelta};
}

bool LayoutGroup::ChildrenChanged() const {
  size_t i = 0;
  bool changed = false;
  ForEachChild([&](RectTransform* rt) {
    if (changed) return;
    changed = i >= last_children_.size() || !(last_children_[i] == BoxOf(rt));
    ++i;
  });
  // The count catches children gone from the end: with three recorded and two left, both match but
  // i stops at 2.
  return changed || i != last_children_.size();
}

bool LayoutGroup::Refresh(Vec2 screen) {
  auto* rt = GetComponent<RectTransform>();
  // Without a box nothing is arranged, and a dirty mark stays set for a later pass.
  if (!rt) return false;
  Rect box = rt->CanvasRect(screen);
  Vec2 inner{std::max(0.0f, box.w - padding.left - padding.right),
             std::max(0.0f, box.h - padding.top - padding.bottom)};
  settings_.clear();
  settings_.insert(settings_.end(), {padding.left, padding.right, padding.top, padding.bottom,
                                     static_cast<float>(childAlignment)});
  AppendSettings(settings_);
  if (!dirty_ && inner == last_inner_ && settings_ == last_settings_ && !ChildrenChanged())
    return false;
  Arrange(LayoutChildren(), inner);
  dirty_ = false;
  last_inner_ = inner;
  // Swapping lets both vectors keep their storage from pass to pass.
  std::swap(last_settings_, settings_);
  last_children_.clear();
  // Recorded after Arrange, so the group's own placing doesn't count as a change next time, while
  // a child moved by other code does.
  ForEachChild([&](RectTransform* c) { last_children_.push_back(BoxOf(c)); });
  return true;
}

void ApplyLayouts(const Scene& scene, Vec2 screen) {
  std::vector<std::pair<int, LayoutGroup*>> groups;
  for (LayoutGroup* g : RenderList<LayoutGroup>::items()) {
    if (g->scene() != &scene || g->gameObject()->isDestroying()) continue;
    int depth = 0;
    for (GameObject* p = g->gameObject()->parent(); p; p = p->parent()) ++depth;
    groups.push_back({depth, g});
  }
  // A group's own box may come from the group above it, so outer groups go first; a group that
  // moves an inner group's box makes that one arrange again in the same pass.
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
    // Groups at the same depth go in the order they were shown.
    return a.first < b.first || (a.first == b.first && a.second->sequence() < b.second->sequence());
  });
  for (auto& [depth, g] : groups) g->Refresh(screen);
}

}  // namespace sw::ui

#include "platform/ui/layout_group.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

namespace sw::ui {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : gameObject()->transform().children()) {
    GameObject* c = t->gameObject();
    if (!c->activeSelf() || c->isDestroying()) continue;
    if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

Vec2 LayoutGroup::AlignOffset(Vec2 used, Vec2 inner) const {
  int a = static_cast<int>(childAlignment);
  float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
  return {(inner.x - used.x) * fx, (inner.y - used.y) * fy};
}

void LayoutGroup::Place(RectTransform* child, float x, float y, float w, float h) const {
  child->SetRect(padding.left + x, padding.top + y, w, h);
}

void ApplyLayouts(const Scene& scene, Vec2 screen) {
  std::vector<std::pair<int, LayoutGroup*>> groups;
  for (LayoutGroup* g : scene.FindObjectsOfType<LayoutGroup>()) {
    if (!g->enabled()) continue;
    int depth = 0;
    for (GameObject* p = g->gameObject()->parent(); p; p = p->parent()) ++depth;
    groups.push_back({depth, g});
  }
  // A group's own box may come from the group above it, so outer groups go first.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, g] : groups) {
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) continue;
    Rect box = rt->CanvasRect(screen);
    Vec2 inner{std::max(0.0f, box.w - g->padding.left - g->padding.right),
               std::max(0.0f, box.h - g->padding.top - g->padding.bottom)};
    g->Arrange(g->LayoutChildren(), inner);
  }
}

}  // namespace sw::ui

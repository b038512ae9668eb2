#include "platform/ui/graphic_list.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"

namespace sw::ui {
namespace {

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct Walk {
  Vec2 screen;
  float scale;
  std::vector<GraphicEntry>* out;

  void Visit(const GameObject* g, GroupState groups, bool clipped, Rect clip) {
    auto own = g->GetComponents<CanvasGroup>();
    // A group that ignores its parents starts over from its own values.
    for (CanvasGroup* cg : own)
      if (cg->enabled() && cg->ignoreParentGroups) groups = GroupState{};
    for (CanvasGroup* cg : own) {
      if (!cg->enabled()) continue;
      groups.alpha *= cg->alpha;
      groups.interactable = groups.interactable && cg->interactable;
      groups.blocksRaycasts = groups.blocksRaycasts && cg->blocksRaycasts;
    }
    auto* rt = g->GetComponent<RectTransform>();
    Rect box = rt ? rt->ScreenRect(screen) : Rect{0, 0, screen.x, screen.y};
    for (Graphic* gr : g->GetComponents<Graphic>()) {
      if (!gr->enabled()) continue;
      out->push_back({gr, box, groups.alpha, groups.blocksRaycasts, clipped, clip, scale});
    }
    if (auto* mask = g->GetComponent<RectMask2D>(); mask && mask->enabled()) {
      clip = clipped ? Intersect(clip, box) : box;
      clipped = true;
    }
    for (Transform* child : g->transform().children()) {
      const GameObject* c = child->gameObject();
      if (!c->activeSelf()) continue;
      if (auto* cv = c->GetComponent<Canvas>(); cv && cv->enabled() && cv->isLayer()) continue;
      Visit(c, groups, clipped, clip);
    }
  }
};

}  // namespace

std::vector<GraphicEntry> CollectGraphics(const Scene& scene, Vec2 screen) {
  ApplyLayouts(scene, screen);
  std::vector<Canvas*> layers;
  for (Canvas* c : scene.FindObjectsOfType<Canvas>())
    if (c->enabled() && c->isLayer()) layers.push_back(c);
  std::stable_sort(layers.begin(), layers.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<GraphicEntry> out;
  for (Canvas* c : layers) {
    GameObject* root = c->gameObject();
    Canvas* outer =
        root->GetComponent<RectTransform>() ? root->GetComponent<RectTransform>()->RootCanvas() : c;
    Walk w{screen, (outer ? outer : c)->ScaleFactor(screen), &out};
    // A nested layer still fades and blocks with the groups above it.
    GroupState above = root->parent() ? EffectiveGroupState(root->parent()) : GroupState{};
    w.Visit(root, above, false, {});
  }
  return out;
}

const GraphicEntry* HitTest(const std::vector<GraphicEntry>& list, Vec2 point) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!it->graphic->raycastTarget || !it->blocks) continue;
    if (!it->box.Contains(point)) continue;
    if (it->clipped && !it->clip.Contains(point)) continue;
    return &*it;
  }
  return nullptr;
}

}  // namespace sw::ui

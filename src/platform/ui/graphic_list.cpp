/*
 * Turns a scene's shown interface into a flat list of graphics with screen boxes, and answers
 * pointer queries from that list. Collecting settles the layout groups first, then sorts the
 * canvas layers and walks each one depth first, handing box, group state, clip and zoom down by
 * value so that one branch can't disturb its siblings. Hit tests read the list from the back,
 * where the graphics drawn last stand. FrameGraphics holds a single list that drawing and hit
 * tests both refill, so a reference it returned shows new contents after the next collection.
 */
#include "platform/ui/graphic_list.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"

namespace sw::ui {
namespace {

// Boxes that don't meet give a size of zero, not a negative one: spans 0..10 and 20..30 yield x0 =
// 20 and x1 = 10, so the width is clamped to 0.
Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The outermost canvas on or above an object: the one whose scale its boxes take.
Canvas* OutermostCanvas(const GameObject* g) {
  Canvas* found = nullptr;
  for (; g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>()) found = c;
  return found;
}

// State that stays the same for one layer's whole walk; whatever changes from object to object is
// passed through Visit's parameters.
struct Walk {
  Vec2 screen;
  float scale;      // what the entries report as pixels per canvas unit
  float box_scale;  // what their boxes are scaled by
  std::vector<GraphicEntry>* out;

  // `parent_box` is the box (canvas units) the object's RectTransform resolves in; boxes are
  // handed down the walk rather than looked up through every parent again.
  void Visit(const GameObject* g, Rect parent_box, GroupState groups, bool clipped, Rect clip,
             bool root, Zoom zoom) {
    // Entries from this index on belong to this object until its children are visited, which lets
    // them be filled in late or taken back.
    const size_t first = out->size();
    RectTransform* rt = nullptr;
    RectMask2D* mask = nullptr;
    bool has_groups = false;
    for (const auto& owned : g->components()) {
      Component* c = owned.get();
      if (c->destroyed()) continue;
      if (auto* gr = dynamic_cast<Graphic*>(c)) {
        // Only the graphic and its handle are final here. The rest is filled in below, once all
        // components have been seen, so their order on the object doesn't matter.
        if (gr->enabled()) out->push_back({gr, gr->handle(), {}, 1, true, false, {}, 0});
      } else if (auto* r = dynamic_cast<RectTransform*>(c)) {
        if (!rt) rt = r;
      } else if (dynamic_cast<CanvasGroup*>(c)) {
        has_groups = true;
      } else if (auto* m = dynamic_cast<RectMask2D*>(c)) {
        if (!mask) mask = m;
      } else if (auto* cv = dynamic_cast<Canvas*>(c); cv && !root) {
        // A canvas below that sorts on its own is drawn as its own layer.
        if (cv->enabled() && cv->isLayer()) {
          // Takes back graphics that came before the canvas among the components; returning here
          // also leaves out the whole subtree.
          out->resize(first);
          return;
        }
      }
    }
    if (has_groups) {
      auto own = g->GetComponents<CanvasGroup>();
      // A group that ignores its parents starts over from its own values.
      for (CanvasGroup* cg : own)
        if (cg->enabled() && cg->ignoreParentGroups) groups = GroupState{};
      // A second pass, so that a reset by one group can't wipe out what another on the same object
      // contributed. Without a reset, two groups of alpha 0.5 under a parent alpha of 0.8 give
      // 0.2.
      for (CanvasGroup* cg : own) {
        if (!cg->enabled()) continue;
        groups.alpha *= cg->alpha;
        groups.interactable = groups.interactable && cg->interactable;
        groups.blocksRaycasts = groups.blocksRaycasts && cg->blocksRaycasts;
      }
    }
    // The root is handed no parent box and works its own out through its parents. An object
    // without a RectTransform passes its parent's box on unchanged.
    Rect canvas_box =
        root ? RectTransform::BoxOf(g, screen) : (rt ? rt->Resolve(parent_box) : parent_box);
    // ZoomOf already covers the root and everything above it, so further down only each object's
    // own zoom is added.
    if (root && rt)
      zoom = rt->ZoomOf(screen);
    else if (rt && rt->zoom != 1)
      zoom = zoom.Then(rt->zoom, {canvas_box.x + canvas_box.w * rt->zoomPivot.x,
                                  canvas_box.y + canvas_box.h * rt->zoomPivot.y});
    // Only the drawn box is zoomed. Children get the unzoomed canvas_box along with the zoom;
    // handing them the zoomed box would apply it twice.
    const Rect drawn = zoom.Apply(canvas_box);
    Rect box = rt ? Rect{drawn.x * box_scale, drawn.y * box_scale, drawn.w * box_scale,
                         drawn.h * box_scale}
                  : Rect{0, 0, screen.x, screen.y};
    for (size_t i = first; i < out->size(); ++i) {
      GraphicEntry& e = (*out)[i];
      e.box = box;
      e.scale = scale * zoom.factor;
      e.alpha = groups.alpha;
      e.blocks = groups.blocksRaycasts;
      e.clipped = clipped;
      e.clip = clip;
    }
    // Comes after this object's entries are filled, so a mask cuts what lies below it and not the
    // graphics beside it on the same object.
    if (mask && mask->enabled()) {
      clip = clipped ? Intersect(clip, box) : box;
      clipped = true;
    }
    for (Transform* child : g->transform().children()) {
      const GameObject* c = child->gameObject();
      if (c->activeSelf()) Visit(c, canvas_box, groups, clipped, clip, false, zoom);
    }
  }
};

}  // namespace

void CollectGraphics(const Scene& scene, Vec2 screen, std::vector<GraphicEntry>& out) {
  // Must run before the walk, because layouts move the boxes that the walk reads.
  ApplyLayouts(scene, screen);
  std::vector<Canvas*> layers;
  for (Canvas* c : RenderList<Canvas>::items())
    if (c->scene() == &scene && !c->gameObject()->isDestroying() && c->isLayer())
      layers.push_back(c);
  // Layers of equal sorting order go by creation, so the later one ends up on top and takes the
  // pointer first.
  std::sort(layers.begin(), layers.end(), [](Canvas* a, Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->creationOrder() < b->creationOrder();
  });
  out.clear();
  for (Canvas* c : layers) {
    GameObject* root = c->gameObject();
    auto* rt = root->GetComponent<RectTransform>();
    Canvas* outer = rt ? rt->RootCanvas() : c;
    Canvas* boxes = OutermostCanvas(root);
    Walk w{screen, (outer ? outer : c)->ScaleFactor(screen), boxes->ScaleFactor(screen), &out};
    // A nested layer still fades and blocks with the groups above it.
    GroupState above = root->parent() ? EffectiveGroupState(root->parent()) : GroupState{};
    // Passing true for root keeps the layer's own canvas from being taken for a nested layer and
    // dropped. The clip starts out empty for each layer.
    w.Visit(root, {}, above, false, {}, true, Zoom{});
  }
}

std::vector<GraphicEntry> CollectGraphics(const Scene& scene, Vec2 screen) {
  std::vector<GraphicEntry> out;
  CollectGraphics(scene, screen, out);
  return out;
}

const GraphicEntry* HitTest(const std::vector<GraphicEntry>& list, Vec2 point) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    // Checked before the graphic pointer is followed, since the list can outlive the graphics in
    // it.
    if (!HandleTable::IsLive(it->handle)) continue;
    if (!it->graphic->raycastTarget || !it->blocks) continue;
    if (!it->box.Contains(point)) continue;
    if (it->clipped && !it->clip.Contains(point)) continue;
    // Points into the caller's list, so it holds only until that list is changed or freed.
    return &*it;
  }
  return nullptr;
}

const std::vector<GraphicEntry>& FrameGraphics::MakeForDrawing(const Scene& scene, Vec2 screen) {
  CollectGraphics(scene, screen, list_);
  scene_ = &scene;
  screen_ = screen;
  frame_ = Time::frameCount();
  shown_ = true;
  return list_;
}

bool FrameGraphics::HasShown(const Scene& scene, Vec2 screen) const {
  // A list drawn in frame 10 serves frames 10 and 11; at frame 12 the age is 2 and a hit test
  // collects anew.
  long age = Time::frameCount() - frame_;
  return shown_ && scene_ == &scene && screen_ == screen && age >= 0 && age <= 1;
}

const std::vector<GraphicEntry>& FrameGraphics::ForHitTest(const Scene& scene, Vec2 screen) {
  if (HasShown(scene, screen)) return list_;
  CollectGraphics(scene, screen, list_);
  scene_ = &scene;
  screen_ = screen;
  // This list was never drawn, so it must not pass for the shown one; the next hit test collects
  // again unless a draw comes first.
  shown_ = false;
  return list_;
}

void FrameGraphics::Clear() {
  list_.clear();
  scene_ = nullptr;
  shown_ = false;
}

}  // namespace sw::ui

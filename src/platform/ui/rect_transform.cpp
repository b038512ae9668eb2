/*
 * Works out where an element lies from its anchors, pivot and offsets. BoxOf climbs to the topmost
 * box owner and resolves back down in canvas units, each level through Resolve. ZoomOf gathers the
 * zooms along the same chain, and ScreenRect applies first the zoom and then the canvas scale.
 * Nothing is cached, so each query walks the parents again and sees the current values.
 */
#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/devices/devices.h"
#include "platform/ui/canvas.h"

namespace sw::ui {
namespace {

// The nearest object above that gives a box: a RectTransform or a canvas.
const GameObject* ParentBoxOwner(const GameObject* g) {
  for (const GameObject* p = g->parent(); p; p = p->parent())
    if (p->GetComponent<RectTransform>() || p->GetComponent<Canvas>()) return p;
  return nullptr;
}

}  // namespace

// With no box owner above, a canvas gives its reference box and a RectTransform beside it isn't
// consulted. Further down a canvas has no special part: without a RectTransform, the object takes
// its parent's box.
Rect RectTransform::BoxOf(const GameObject* g, Vec2 screen) {
  const GameObject* parent = ParentBoxOwner(g);
  auto* rt = g->GetComponent<RectTransform>();
  if (!parent) {
    Canvas* c = g->GetComponent<Canvas>();
    if (c) return c->ReferenceRect(screen);
    Rect full{0, 0, Canvas::kReferenceSize.x, Canvas::kReferenceSize.y};
    return rt ? rt->Resolve(full) : full;
  }
  Rect pr = BoxOf(parent, screen);
  return rt ? rt->Resolve(pr) : pr;
}

void RectTransform::SetRect(float x, float y, float w, float h) {
  // With anchors and pivot at the parent's top left corner, the position and size are the box
  // itself, relative to that corner.
  anchorMin = anchorMax = pivot = {0, 0};
  anchoredPosition = {x, y};
  sizeDelta = {w, h};
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {0, 0};
  // The size is added to the anchored span, so an inset of 10 in a parent 200 wide gives 200 - 20
  // = 180, starting at 10.
  sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::Anchor(Vec2 point, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = pivot = point;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  const bool far_end = edge == Edge::Right || edge == Edge::Bottom;
  float& amin = vertical ? anchorMin.y : anchorMin.x;
  float& amax = vertical ? anchorMax.y : anchorMax.x;
  float& pos = vertical ? anchoredPosition.y : anchoredPosition.x;
  float& sz = vertical ? sizeDelta.y : sizeDelta.x;
  const float piv = vertical ? pivot.y : pivot.x;
  amin = amax = far_end ? 1.0f : 0.0f;
  sz = size;
  // The position is that of the pivot, measured from the edge. For the right edge with inset 10,
  // size 50 and pivot 0.5 it is -35; in a parent 200 wide the box then runs from 140 to 190.
  pos = far_end ? -inset - size * (1 - piv) : inset + size * piv;
}

Rect RectTransform::Resolve(Rect parent) const {
  float ax0 = parent.x + parent.w * anchorMin.x, ax1 = parent.x + parent.w * anchorMax.x;
  float ay0 = parent.y + parent.h * anchorMin.y, ay1 = parent.y + parent.h * anchorMax.y;
  // The size adds to the span between the anchors: anchors 0.25 and 0.75 in a width of 400 span
  // 200, so a sizeDelta of 20 gives 220. With a pivot of 0.5 the box starts at 200 - 110 = 90.
  float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
  float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::CanvasRect(Vec2 screen) const {
  return BoxOf(gameObject(), screen);
}

Zoom RectTransform::ZoomOf(Vec2 screen) const {
  // Outermost first: an inner zoom acts inside the outer ones.
  std::vector<const RectTransform*> chain;
  for (const GameObject* g = gameObject(); g; g = g->parent())
    if (auto* rt = g->GetComponent<RectTransform>(); rt && rt->zoom != 1) chain.push_back(rt);
  Zoom z;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const RectTransform* rt = *it;
    // The pivot is taken from the unzoomed box; the outer zooms already in z are combined with it
    // by Then.
    const Rect b = rt->CanvasRect(screen);
    z = z.Then(rt->zoom, {b.x + b.w * rt->zoomPivot.x, b.y + b.h * rt->zoomPivot.y});
  }
  return z;
}

Rect RectTransform::ZoomedCanvasRect(Vec2 screen) const {
  return ZoomOf(screen).Apply(CanvasRect(screen));
}

Rect RectTransform::ScreenRect(Vec2 screen) const {
  // Zoom comes before the scale because its pivots are in canvas units.
  Rect r = ZoomedCanvasRect(screen);
  Canvas* root = RootCanvas();
  float s = root ? root->ScaleFactor(screen) : Canvas::ScaleFor(screen, 0.5f);
  return {r.x * s, r.y * s, r.w * s, r.h * s};
}

Rect RectTransform::ScreenRect() const {
  return ScreenRect(Devices::screenSize());
}

RectTransform* RectTransform::ParentRect() const {
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (auto* rt = p->GetComponent<RectTransform>()) return rt;
  return nullptr;
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  // Keeps climbing after a match, so the outermost canvas wins; null when there is none.
  for (const GameObject* g = gameObject(); g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace sw::ui

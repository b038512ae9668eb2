/*
 * Scrolls a content box under its viewport by turning one number, offset_, into the content's
 * anchors and position. Wheel and drag input go through SetOffset, and Apply clamps the number to
 * 0..MaxOffset before it reaches the content. LateUpdate first brings the layouts up to date,
 * because MaxOffset measures the children's boxes, and then lets a newly focused widget adjust the
 * offset.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/devices/devices.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace sw::ui {

// Both ends are measured with the current scroll in them, so it cancels out. A content top at 100,
// a lowest child ending at 900, a padding of 20 and a viewport 500 high give 800 + 20 - 500 = 320.
float ScrollRect::MaxOffset() const {
  RectTransform* c = content.get();
  auto* view = GetComponent<RectTransform>();
  if (!c || !view) return 0;
  Vec2 screen = Devices::screenSize();
  Rect box = c->CanvasRect(screen);
  // The content reaches as far down as its lowest shown child.
  float bottom = box.y + box.h;
  for (Transform* t : c->gameObject()->transform().children()) {
    GameObject* g = t->gameObject();
    if (!g->activeSelf()) continue;
    if (auto* rt = g->GetComponent<RectTransform>()) {
      Rect r = rt->CanvasRect(screen);
      bottom = std::max(bottom, r.y + r.h);
    }
  }
  float extent = bottom - box.y;
  if (auto* group = c->GetComponent<LayoutGroup>()) extent += group->padding.bottom;
  return std::max(0.0f, extent - view->CanvasRect(screen).h);
}

void ScrollRect::SetOffset(float offset) {
  offset_ = offset;
  Apply();
}

void ScrollRect::Apply() {
  RectTransform* c = content.get();
  if (!c) return;
  offset_ = Clamp(offset_, 0, MaxOffset());
  c->anchorMin = {0, 0};
  c->anchorMax = {1, 0};
  c->pivot = {0.5f, 0};
  // The pivot is at the top edge, so a negative y lifts the content by the scrolled distance. Only
  // sizeDelta.x is set here; the height stays as it was.
  c->anchoredPosition = {0, -offset_};
  c->sizeDelta.x = 0;
}

void ScrollRect::KeepSelectionInView() {
  EventSystem* es = EventSystem::current();
  GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
  RectTransform* c = content.get();
  auto* view = GetComponent<RectTransform>();
  // Only when the focus moves: a list the wheel or a finger scrolled stays where it was put,
  // even with the focused entry scrolled out of view.
  if (sel == last_selected_.get()) return;
  // Recorded before the tests below, so a focus outside the content counts as a move too, and
  // coming back scrolls again.
  last_selected_ = sel;
  if (!sel || !c || !view || !sel->transform().IsChildOf(&c->gameObject()->transform())) return;
  auto* srt = sel->GetComponent<RectTransform>();
  if (!srt) return;
  Vec2 screen = Devices::screenSize();
  Rect v = view->CanvasRect(screen), s = srt->CanvasRect(screen);
  // With a view from 100 to 500, an entry from 520 to 580 adds 80 to the offset. The caller's next
  // Apply clamps this and moves the content.
  if (s.y < v.y) offset_ -= v.y - s.y;
  if (s.y + s.h > v.y + v.h) offset_ += (s.y + s.h) - (v.y + v.h);
}

void ScrollRect::LateUpdate() {
  if (scene()) ApplyLayouts(*scene(), Devices::screenSize());
  // Places the content at the clamped offset first, so the boxes measured next agree with offset_.
  Apply();
  KeepSelectionInView();
  Apply();
}

void ScrollRect::OnScroll(PointerEventData& e) {
  SetOffset(offset_ - e.scrollDelta.y * scrollSensitivity);
}

void ScrollRect::OnDrag(PointerEventData& e) {
  auto* view = GetComponent<RectTransform>();
  Canvas* root = view ? view->RootCanvas() : nullptr;
  const Vec2 screen = Devices::screenSize();
  // Turns the drag from screen pixels into canvas units: at a scale of 2, 30 pixels scroll by 15.
  float scale = root ? root->ScaleFactor(screen) * view->ZoomOf(screen).factor : 1;
  // Dragging up pulls the content up, as on a phone.
  SetOffset(offset_ - e.delta.y / scale);
}

}  // namespace sw::ui

#pragma once
// ScrollRect: a viewport (this element, clipped with a RectMask2D) over a taller content
// element, scrolled vertically by the mouse wheel, by dragging (touch) and by moving the
// selection: a widget inside the content is scrolled into view when it takes the focus.
#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"

namespace sw::ui {

class RectTransform;

class ScrollRect : public ComponentT<ScrollRect>, public ScrollHandler, public DragHandler {
 public:
  /// The element that moves; it is pinned to the viewport's top and as wide as it.
  Ref<RectTransform> content;
  /// Canvas units per notch of the wheel.
  float scrollSensitivity = 60;

  /// How far the content is scrolled, in canvas units from the top.
  float offset() const { return offset_; }
  /// Scrolls to a position (kept within the content).
  void SetOffset(float offset);
  /// The most the content can scroll (its height beyond the viewport's).
  float MaxOffset() const;

  void LateUpdate() override;
  void OnScroll(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  void KeepSelectionInView();
  void Apply();
  float offset_ = 0;
  Ref<GameObject> last_selected_;  // the focus KeepSelectionInView last saw
};

}  // namespace sw::ui

/*
 * Holds a number within a range and shows it through the anchors of the fill and the handle.
 * Pointer positions and directional steps both end in SetValue, which cleans the number, stops if
 * nothing changed, updates the visuals and then tells the listeners. SetValueWithoutNotify does
 * the same without the listeners.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace sw::ui {

// The bounds are sorted first, so a minValue above maxValue still clamps properly. NaN becomes the
// lower bound; kept, it would never equal value_ and would count as a change each time.
float Slider::Clean(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clean(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float c = Clean(v);
  if (c == value_) return;
  SetValueWithoutNotify(c);
  onValueChanged.Invoke(value_);
}

// A range of no width gives 0 instead of dividing by zero. A range running down works as well: 7
// in 10..0 is (7 - 10) / (0 - 10) = 0.3.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

float Slider::StepSize() const {
  return wholeNumbers ? 1 : (maxValue - minValue) * 0.1f;
}

void Slider::Awake() {
  Selectable::Awake();
  value_ = Clean(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  // At n = 0.3 the fill covers 0..0.3 of the axis, or 0.7..1 when reversed. Bottom to top, `axis`
  // turns 0..0.3 into y from 0.7 to 1.
  float a0 = reversed() ? 1 - n : 0, a1 = reversed() ? 1 : n;
  // Screen y grows downwards, so "bottom to top" fills from the bottom edge.
  auto axis = [&](float from, float to) {
    return horizontal() ? std::pair{Vec2{from, 0}, Vec2{to, 1}}
                        : std::pair{Vec2{0, 1 - to}, Vec2{1, 1 - from}};
  };
  if (RectTransform* f = fillRect.get()) {
    auto [mn, mx] = axis(a0, a1);
    f->anchorMin = mn;
    f->anchorMax = mx;
    f->anchoredPosition = {0, 0};
    // No extra size, so the fill covers exactly what its anchors span. The handle's sizeDelta is
    // left alone below, since its anchors meet along the axis and it needs a length of its own.
    f->sizeDelta = {0, 0};
  }
  if (RectTransform* h = handleRect.get()) {
    float at = reversed() ? 1 - n : n;
    auto [mn, mx] = axis(at, at);
    h->anchorMin = mn;
    h->anchorMax = mx;
    h->anchoredPosition = {0, 0};
  }
}

// A pointer at x = 150 on a slider starting at 100 and 200 wide gives t = 0.25, or 0.75 when
// reversed. A box without length gives 0 before the reversal, and a pointer beyond the ends is
// held at the nearest end.
void Slider::SetFromPointer(Vec2 p) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->ScreenRect();
  float t =
      horizontal() ? (r.w > 0 ? (p.x - r.x) / r.w : 0) : (r.h > 0 ? 1 - (p.y - r.y) / r.h : 0);
  t = Clamp01(t);
  if (reversed()) t = 1 - t;
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  // The base goes first, so the press selects the slider and shows as pressed before the value
  // moves.
  Selectable::OnPointerDown(e);
  if (e.button != MouseButton::Left || !IsActive() || !IsInteractable()) return;
  SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != MouseButton::Left || !IsActive() || !IsInteractable()) return;
  SetFromPointer(e.position);
}

void Slider::OnMove(AxisEventData& e) {
  bool along = horizontal()
                   ? (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right)
                   : (e.moveDir == MoveDirection::Up || e.moveDir == MoveDirection::Down);
  // In automatic mode the slider's own axis is for its value: a widget that happens to lie
  // that way must not make it impossible to lower or raise it from the keyboard or gamepad.
  const bool own_axis = along && navigation.mode == Navigation::Mode::Automatic;
  Selectable* neighbour = nullptr;
  if (!own_axis) {
    switch (e.moveDir) {
      case MoveDirection::Left:
        neighbour = FindSelectableOnLeft();
        break;
      case MoveDirection::Right:
        neighbour = FindSelectableOnRight();
        break;
      case MoveDirection::Up:
        neighbour = FindSelectableOnUp();
        break;
      case MoveDirection::Down:
        neighbour = FindSelectableOnDown();
        break;
      default:
        break;
    }
  }
  // Otherwise, along its axis it changes its value only when no neighbour lies that way.
  if (along && !neighbour && IsActive() && IsInteractable()) {
    bool increase = e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up;
    if (reversed()) increase = !increase;
    SetValue(value_ + (increase ? StepSize() : -StepSize()));
    // The move is used up even at the end of the range, where SetValue changes nothing, so the
    // focus stays on the slider.
    e.used = true;
    return;
  }
  Selectable::OnMove(e);
}

}  // namespace sw::ui

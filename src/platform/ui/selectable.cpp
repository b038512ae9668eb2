/*
 * Turns pointer and selection events into a tint, and moves the selection to a neighbour for
 * directional input. The handlers set flags and call UpdateTint, which picks a colour by
 * currentSelectionState; LateUpdate repeats this because a timed press or a group's state can
 * change without an event. OnMove asks Navigate, which follows explicit links or searches by the
 * widgets' places on screen with FindSelectable and, where wrapping is on, FindWrapped.
 */
#include "platform/ui/selectable.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace sw::ui {
namespace {

Vec2 Center(Rect r) {
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// A widget without a RectTransform gets an empty box, so the searches see it at the screen's
// origin.
Rect ScreenRectOf(const Selectable* s) {
  if (auto* rt = s->GetComponent<RectTransform>()) return rt->ScreenRect();
  return {};
}

Vec2 DirectionVector(MoveDirection d) {
  switch (d) {
    case MoveDirection::Left:
      return {-1, 0};
    case MoveDirection::Right:
      return {1, 0};
    case MoveDirection::Up:
      return {0, -1};  // screen y grows downwards
    case MoveDirection::Down:
      return {0, 1};
    default:
      return {};
  }
}

// Applies to the searches by position only; explicit links are followed without it. A widget with
// mode None is never found this way.
bool Candidate(const Selectable* self, const Selectable* s) {
  return s != self && s->IsActive() && s->IsInteractable() &&
         s->navigation.mode != Navigation::Mode::None;
}

}  // namespace

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  EventSystem* es = EventSystem::current();
  // OnDisable cleared the flag, so it is read back from the event system in case this object is
  // still, or already, the selected one.
  has_selection_ = es && es->currentSelectedGameObject() == gameObject();
  UpdateTint();
}

void Selectable::OnDisable() {
  // A release or exit missed while disabled would otherwise leave the widget looking pressed when
  // it comes back.
  pointer_inside_ = pointer_down_ = has_selection_ = false;
  pressed_until_ = -1;
  UpdateTint();
}

void Selectable::LateUpdate() {
  UpdateTint();
}

bool Selectable::IsInteractable() const {
  return interactable && EffectiveGroupState(gameObject()).interactable;
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

// The order of the tests is the priority. Disabled hides everything else, and a held press whose
// pointer has slid off falls through to Selected or Normal. A flash counts as pressed wherever the
// pointer is.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if ((pointer_down_ && pointer_inside_) || Time::unscaledTime() < pressed_until_)
    return SelectionState::Pressed;
  if (has_selection_) return SelectionState::Selected;
  if (pointer_inside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::UpdateTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    // White leaves the graphic's own colour unchanged and clears a tint left from before the
    // transition was switched off.
    g->tint = Color::White();
    return;
  }
  switch (currentSelectionState()) {
    case SelectionState::Normal:
      g->tint = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      g->tint = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      g->tint = colors.pressedColor;
      break;
    case SelectionState::Selected:
      g->tint = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      g->tint = colors.disabledColor;
      break;
  }
}

void Selectable::FlashPressed() {
  // Unscaled time lets the flash run out even when game time is slowed or stopped; LateUpdate then
  // restores the colour.
  pressed_until_ = Time::unscaledTime() + colors.fadeDuration;
  UpdateTint();
}

std::vector<Selectable*> Selectable::AllSelectables() const {
  std::vector<Selectable*> out;
  if (!scene()) return out;
  for (Selectable* s : scene()->FindObjectsOfType<Selectable>())
    if (s->enabled()) out.push_back(s);
  return out;
}

// Measures from the point where a ray from the centre along `dir` leaves this box, to the centres
// of the others. Dividing by the larger component stretches the ray to the border: for a 100 x 40
// box, right gives (50, 0) and an even diagonal gives the corner (50, 20).
Selectable* Selectable::FindSelectable(Vec2 dir) const {
  dir = dir.Normalized();
  Rect r = ScreenRectOf(this);
  float edge = std::max(std::fabs(dir.x), std::fabs(dir.y));
  Vec2 on_edge = edge > 0 ? Vec2{dir.x / edge * r.w / 2, dir.y / edge * r.h / 2} : Vec2{};
  Vec2 from = Center(r) + on_edge;
  Selectable* best = nullptr;
  float best_score = 0;
  for (Selectable* s : AllSelectables()) {
    if (!Candidate(this, s)) continue;
    Vec2 v = Center(ScreenRectOf(s)) - from;
    float dot = Vec2::Dot(dir, v);
    // Drops what lies behind or exactly beside. It also drops a zero distance, which would divide
    // by zero below.
    if (dot <= 0) continue;
    // Favours what lies close and straight ahead over what is far or off to the side.
    float score = dot / v.SqrMagnitude();
    if (score > best_score) {
      best_score = score;
      best = s;
    }
  }
  return best;
}

// Finds the widget farthest behind, opposite to `dir`. Going down from the foot of a column with
// others 100, 200 and 300 pixels above, it returns the one at 300.
Selectable* Selectable::FindWrapped(Vec2 dir) const {
  Vec2 center = Center(ScreenRectOf(this));
  Vec2 perp{-dir.y, dir.x};
  Selectable* best = nullptr;
  float best_back = 0, best_side = 0;
  for (Selectable* s : AllSelectables()) {
    if (!Candidate(this, s)) continue;
    Vec2 v = Center(ScreenRectOf(s)) - center;
    float back = -Vec2::Dot(dir, v), side = std::fabs(Vec2::Dot(perp, v));
    if (back <= 0) continue;
    // Distances within one pixel count as the same row or column, and the smaller sideways offset
    // wins. After a best of 300 back and 80 aside, one at 300.5 back and 10 aside replaces it.
    if (!best || back > best_back + 1 || (std::fabs(back - best_back) <= 1 && side < best_side)) {
      best = s;
      best_back = back;
      best_side = side;
    }
  }
  return best;
}

Selectable* Selectable::Navigate(MoveDirection dir) const {
  using Mode = Navigation::Mode;
  const Mode mode = navigation.mode;
  if (mode == Mode::None || dir == MoveDirection::None) return nullptr;
  // An explicit link is returned as it is; an unset one gives null, with no search in its place.
  if (mode == Mode::Explicit) {
    switch (dir) {
      case MoveDirection::Up:
        return navigation.selectOnUp.get();
      case MoveDirection::Down:
        return navigation.selectOnDown.get();
      case MoveDirection::Left:
        return navigation.selectOnLeft.get();
      case MoveDirection::Right:
        return navigation.selectOnRight.get();
      default:
        return nullptr;
    }
  }
  bool vertical = dir == MoveDirection::Up || dir == MoveDirection::Down;
  if ((mode == Mode::Horizontal && vertical) || (mode == Mode::Vertical && !vertical))
    return nullptr;
  Vec2 v = DirectionVector(dir);
  Selectable* found = FindSelectable(v);
  // None and Explicit have returned by now, so wrapping applies to Horizontal and Vertical only.
  if (!found && navigation.wrapAround && mode != Mode::Automatic) found = FindWrapped(v);
  return found;
}

Selectable* Selectable::FindSelectableOnUp() const {
  return Navigate(MoveDirection::Up);
}
Selectable* Selectable::FindSelectableOnDown() const {
  return Navigate(MoveDirection::Down);
}
Selectable* Selectable::FindSelectableOnLeft() const {
  return Navigate(MoveDirection::Left);
}
Selectable* Selectable::FindSelectableOnRight() const {
  return Navigate(MoveDirection::Right);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointer_inside_ = true;
  UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointer_inside_ = false;
  UpdateTint();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != MouseButton::Left) return;
  // With navigation mode None a press still shows, but the selection stays where it was.
  if (IsInteractable() && navigation.mode != Navigation::Mode::None) Select();
  pointer_down_ = true;
  UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != MouseButton::Left) return;
  pointer_down_ = false;
  UpdateTint();
}

void Selectable::OnSelect(BaseEventData&) {
  has_selection_ = true;
  UpdateTint();
}

void Selectable::OnDeselect(BaseEventData&) {
  has_selection_ = false;
  UpdateTint();
}

void Selectable::OnMove(AxisEventData& e) {
  Selectable* target = Navigate(e.moveDir);
  // An explicit neighbour that is hidden or switched off keeps the focus where it is.
  if (target && target->IsActive()) target->Select();
}

}  // namespace sw::ui

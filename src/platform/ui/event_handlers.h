#pragma once
// The notifications the event system sends to interface components. A component receives one
// by deriving from its handler; pointer notifications go to the first handler found from the
// object under the pointer up through its parents.
#include "platform/core/math.h"
#include "platform/devices/devices.h"

namespace sw {
class GameObject;
}

namespace sw::ui {

/// A pointer press, release, click, movement or drag.
struct PointerEventData {
  Vec2 position;
  Vec2 delta;
  MouseButton button = MouseButton::Left;
  /// Wheel movement this frame (y > 0 scrolls up/away).
  Vec2 scrollDelta;
  /// The object under the pointer when the press began.
  GameObject* pointerPress = nullptr;
};

enum class MoveDirection { None, Left, Up, Right, Down };

/// A navigation step; a handler that consumes it sets `used` so no focus move follows.
struct AxisEventData {
  MoveDirection moveDir = MoveDirection::None;
  bool used = false;
};

struct BaseEventData {
  bool used = false;
};

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  /// The pointer came over this object or one of its children.
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  /// The pointer left this object and its children.
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  /// A press and release on the same object, with any mouse button.
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  /// The pointer moved while the press that began on this object is held.
  virtual void OnDrag(PointerEventData& e) = 0;
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  /// The mouse wheel turned over this object.
  virtual void OnScroll(PointerEventData& e) = 0;
};
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  /// This object became the interface selection.
  virtual void OnSelect(BaseEventData& e) = 0;
};
class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& e) = 0;
};
class MoveHandler {
 public:
  virtual ~MoveHandler() = default;
  /// Directional input while this object is selected.
  virtual void OnMove(AxisEventData& e) = 0;
};
class SubmitHandler {
 public:
  virtual ~SubmitHandler() = default;
  /// The confirm press (Enter, the gamepad's south button) while selected.
  virtual void OnSubmit(BaseEventData& e) = 0;
};
class CancelHandler {
 public:
  virtual ~CancelHandler() = default;
  /// The cancel press (Escape, the gamepad's east button) while selected.
  virtual void OnCancel(BaseEventData& e) = 0;
};
class UpdateSelectedHandler {
 public:
  virtual ~UpdateSelectedHandler() = default;
  /// Each frame while selected (text fields read typed text here).
  virtual void OnUpdateSelected(BaseEventData& e) = 0;
};

}  // namespace sw::ui

#pragma once
// Slider: a value between a minimum and a maximum, set by pressing or dragging along it, or by
// directional input along its axis while selected.
#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace sw::ui {

class RectTransform;

class Slider : public ComponentT<Slider, Selectable>, public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  /// Stretched from the start of the slider to the value.
  Ref<RectTransform> fillRect;
  /// Placed at the value.
  Ref<RectTransform> handleRect;
  /// Fired with the new value when it changes through the widget or SetValue.
  Event<float> onValueChanged;

  float value() const { return value_; }
  /// Sets the value (clamped, rounded for whole numbers) and tells the listeners on a change.
  void SetValue(float v);
  /// Sets the value without telling anyone (loading settings).
  void SetValueWithoutNotify(float v);
  /// The value as 0..1 of the range.
  float normalizedValue() const;
  /// Keyboard/gamepad step: one for whole numbers, else a tenth of the range.
  float StepSize() const;

  void Awake() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnMove(AxisEventData& e) override;

 private:
  float Clean(float v) const;
  void SetFromPointer(Vec2 screen_point);
  void UpdateVisuals();
  bool horizontal() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  }
  bool reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  }
  float value_ = 0;
};

}  // namespace sw::ui

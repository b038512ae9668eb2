#pragma once
// Selectable: the base of every widget that can take the interface selection. It shows its
// state by tinting its target graphic and finds its neighbours for directional input.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/event_handlers.h"

namespace sw::ui {

class Graphic;
class Selectable;

/// Colours a widget multiplies into its target graphic, one per state.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{1, 0.93f, 0.62f, 1};
  Color pressedColor{0.7f, 0.7f, 0.7f, 1};
  Color selectedColor{1, 0.84f, 0.32f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  /// Seconds the pressed colour shows after a submit.
  float fadeDuration = 0.1f;
};

/// How directional input leaves a widget.
struct Navigation {
  enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
  Mode mode = Mode::Automatic;
  /// Horizontal/Vertical modes: past the last widget, go round to the first.
  bool wrapAround = false;
  /// Explicit mode: the neighbour in each direction (none: nothing there).
  Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
  enum class Transition { None, ColorTint };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Navigation navigation;
  /// The graphic tinted by the state; the graphic on this object when not set.
  Ref<Graphic> targetGraphic;
  /// Draws a frame around the widget while it is selected.
  bool focusOutline = true;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  /// Interactable here and in every canvas group above.
  bool IsInteractable() const;
  /// Enabled and on a shown object.
  bool IsActive() const { return isActiveAndEnabled(); }
  /// Makes this widget the interface selection.
  void Select();
  bool IsSelected() const { return has_selection_; }
  SelectionState currentSelectionState() const;

  /// The neighbour in a direction by the navigation mode, or null.
  Selectable* FindSelectableOnUp() const;
  Selectable* FindSelectableOnDown() const;
  Selectable* FindSelectableOnLeft() const;
  Selectable* FindSelectableOnRight() const;
  /// The best shown, interactable widget in direction `dir` (screen space, y down), or null.
  Selectable* FindSelectable(Vec2 dir) const;

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnMove(AxisEventData& e) override;

  /// Every shown and enabled widget of the scene.
  std::vector<Selectable*> AllSelectables() const;

 protected:
  /// Shows the pressed colour for the fade time (a submit has no release to wait for).
  void FlashPressed();
  /// Pushes the state's colour into the target graphic.
  void UpdateTint();
  bool pointerInside() const { return pointer_inside_; }
  bool pointerDown() const { return pointer_down_; }

 private:
  Selectable* Navigate(MoveDirection dir) const;
  Selectable* FindWrapped(Vec2 dir) const;
  bool pointer_inside_ = false;
  bool pointer_down_ = false;
  bool has_selection_ = false;
  double pressed_until_ = -1;
};

}  // namespace sw::ui

#pragma once
// RectTransform: the box of an interface element, relative to its parent's box, in canvas
// units (a 1920 x 1080 reference scaled to the screen; origin top left, y down).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sw {
class GameObject;
}

namespace sw::ui {

class Canvas;

/// A uniform scaling of canvas units about a point, as the zoom of boxes composes them:
/// p -> p * factor + offset.
struct Zoom {
  float factor = 1;
  Vec2 offset{};
  Rect Apply(Rect r) const {
    return {r.x * factor + offset.x, r.y * factor + offset.y, r.w * factor, r.h * factor};
  }
  /// This zoom after one of `by` about `point` (the inner one is applied first).
  Zoom Then(float by, Vec2 point) const {
    return {factor * by,
            {factor * point.x * (1 - by) + offset.x, factor * point.y * (1 - by) + offset.y}};
  }
};

class RectTransform : public ComponentT<RectTransform> {
 public:
  /// Corners of the parent's box this box is tied to, 0..1 ((0, 0) is the top left).
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of this box that anchoredPosition places, 0..1 of its size.
  Vec2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchors' reference point.
  Vec2 anchoredPosition{};
  /// Size beyond what the anchors span (the plain size when both anchors meet).
  Vec2 sizeDelta{100, 100};
  /// Draws this box and all under it this many times larger about the point `zoomPivot`
  /// (0..1 of the box). Layout is unaffected (CanvasRect); what is drawn, pressed and
  /// navigated follows (ScreenRect). The interface scale setting works through it.
  float zoom = 1;
  Vec2 zoomPivot{0.5f, 0.5f};

  /// Places a fixed box at (x, y) from the parent's top left corner.
  void SetRect(float x, float y, float w, float h);
  /// Fills the parent's box, less `inset` on every side.
  void Stretch(float inset = 0);
  /// Ties the box to one point of the parent (anchors and pivot both at `point`).
  void Anchor(Vec2 point, Vec2 position, Vec2 size);

  enum class Edge { Left, Right, Top, Bottom };
  /// Pins the box to one edge of the parent, `inset` from it, `size` long across that edge;
  /// the other axis is left as it is.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  /// The box in canvas units, for a screen of `screen` pixels.
  Rect CanvasRect(Vec2 screen) const;
  /// The box in canvas units as drawn: CanvasRect under the zooms of this box and those above.
  Rect ZoomedCanvasRect(Vec2 screen) const;
  /// The zooms of this box and those above, composed.
  Zoom ZoomOf(Vec2 screen) const;
  /// The box in screen pixels (zoomed).
  Rect ScreenRect(Vec2 screen) const;
  /// The box in screen pixels for the current window size.
  Rect ScreenRect() const;

  /// The nearest RectTransform above this one, or null at a canvas root.
  RectTransform* ParentRect() const;
  /// The outermost canvas this element belongs to, or null.
  Canvas* RootCanvas() const;

  /// The box inside a parent box, by the anchors, pivot, position and size.
  Rect Resolve(Rect parent) const;

  /// The box of any object in canvas units: its RectTransform's, or (without one) the box it
  /// passes on from above.
  static Rect BoxOf(const GameObject* object, Vec2 screen);
};

}  // namespace sw::ui

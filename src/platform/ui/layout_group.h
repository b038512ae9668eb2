#pragma once
// Layout groups place their shown children's boxes; they run before every draw and hit test.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/text.h"

namespace sw {
class Scene;
}

namespace sw::ui {

class RectTransform;

/// Space kept free inside a group's box, in canvas units.
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  /// Where the children as a block sit in the group's box.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Places the children inside `inner` (the group's box less padding, canvas units, the
  /// group's own coordinates: (0, 0) is its top left corner).
  virtual void Arrange(const std::vector<RectTransform*>& children, Vec2 inner) = 0;

  /// The shown children with a box, in order.
  std::vector<RectTransform*> LayoutChildren() const;

 protected:
  /// Offset of a block of `used` size inside `inner` by the alignment.
  Vec2 AlignOffset(Vec2 used, Vec2 inner) const;
  /// Puts a child's box at (x, y) of the group with size (w, h).
  void Place(RectTransform* child, float x, float y, float w, float h) const;
};

/// Runs every shown layout group of the scene, outer groups first.
void ApplyLayouts(const Scene& scene, Vec2 screen);

}  // namespace sw::ui

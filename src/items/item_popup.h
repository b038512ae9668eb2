#pragma once
// ItemPopup: the tooltip of the inventory strip, with the item's name and short description.
// While shown it follows the pointer; for a card selected with a gamepad it sits over that card.
#include "model/item.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sw {

class Camera;

namespace ui {
class Canvas;
class Text;
class RectTransform;
}  // namespace ui

class ItemPopup : public ComponentT<ItemPopup> {
 public:
  Ref<Camera> _mainCam;
  Ref<ui::Canvas> _parentCanvas;
  Ref<ui::Text> title_text;
  Ref<ui::Text> description_text;

  /// Shows an item's texts; none changes nothing.
  void SetItem(const Item* item);
  /// The nearest canvas among its parents (cached).
  ui::Canvas* ParentCanvas();
  ui::RectTransform* rectTransform() const;
  /// The main camera (cached).
  Camera* MainCamera();
  /// Places the popup over a card from now on instead of at the pointer; null follows the
  /// pointer again.
  void PinTo(ui::RectTransform* target);

  void Update() override;

 private:
  /// Puts the popup at a point of its parent's box (canvas units from its top left): above the
  /// point where there is room, and to its right, or centred on it, as far as the box allows.
  void PlaceAt(Vec2 local, bool centred);
  Ref<ui::RectTransform> pinned_;
};

}  // namespace sw

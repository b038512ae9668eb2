#pragma once
// Card: one small card of the inventory strip, with the owned item's icon and count. The pointer
// over it (or, with a gamepad in the shop, the selection on it) lights its outline and shows the
// item's popup.
#include "model/item.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/event_handlers.h"

namespace sw {

namespace ui {
class Image;
class Text;
class Selectable;
}  // namespace ui

class CardManager;

class Card : public ComponentT<Card>,
             public ui::PointerEnterHandler,
             public ui::PointerExitHandler,
             public ui::SelectHandler,
             public ui::DeselectHandler {
 public:
  /// The outline at rest and while the pointer (or the selection) is on the card.
  static constexpr Color kRestOutline{0.4f, 0.4f, 0.4f, 0.6f};
  static constexpr Color kLitOutline{1, 1, 1, 1};

  Ref<CardManager> card_manager;
  /// The card's own image, taken on creation.
  Ref<ui::Image> outlineImage;
  const Item* item = nullptr;
  Ref<ui::Image> icon;
  Ref<ui::Text> quantity;

  /// Shows an item with its count; remembers the strip.
  void Set(const Item* shown, int count, CardManager* manager);
  /// Shows a new count.
  void SetText(int count);

  void OnPointerEnter(ui::PointerEventData& e) override;
  void OnPointerExit(ui::PointerEventData& e) override;
  void OnSelect(ui::BaseEventData& e) override;
  void OnDeselect(ui::BaseEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// The card can take the selection only while the shop is open, so walking with the stick
  /// during a wave never lands on it.
  void ShopOpened(bool open);
  Ref<ui::Selectable> selectable_;
};

}  // namespace sw

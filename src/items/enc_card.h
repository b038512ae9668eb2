#pragma once
// EncCard: one entry of the encyclopedia. Common, rare and epic items show in full; a
// transcendent item shows "???", a placeholder icon and the hint of how to get it until its
// unlock flag is set. The entry follows language changes and reads the flag again when shown.
#include <string>

#include "model/item.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sw {

namespace ui {
class Text;
class Image;
}  // namespace ui

class EncCard : public ComponentT<EncCard> {
 public:
  Ref<ui::Text> _itemName;
  Ref<ui::Text> _itemDescription;
  Ref<ui::Image> _itemIcon;
  /// Sprite name of the placeholder icon of locked entries.
  std::string _unknownIcon = "icon_unknown";
  /// The frame around the entry, in the rarity's colour.
  Ref<ui::Image> _mainOutline;
  /// The frame of the icon, in the rarity's colour.
  Ref<ui::Image> _iconOutline;

  /// Fills the entry for an item with its rarity's colour.
  void Setup(const Item* item, Color color);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  void LanguageChanged(int);
  const Item* item_ = nullptr;
  Color color_ = Color::White();
};

}  // namespace sw

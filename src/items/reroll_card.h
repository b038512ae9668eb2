#pragma once
// RerollCard: the last card of every shop filling. Its button refills the shop with new cards,
// for 5 soul orbs, or for free with the dealer power or the hat of index 5. It wires its own
// button, and is pressed like the item cards (click, touch, Enter, Space, south button).
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/localization/localized_string.h"
#include "platform/ui/event_handlers.h"

namespace sw {

namespace ui {
class Text;
class Image;
class Button;
}  // namespace ui

class ShopManager;
class ProgresisonManager;
class PlayerStats;

class RerollCard : public ComponentT<RerollCard>, public ui::UpdateSelectedHandler {
 public:
  /// Soul orbs a paid reroll costs.
  static constexpr int kPrice = 5;
  /// The hat that makes rerolls free.
  static constexpr int kFreeRerollHat = 5;

  Ref<ShopManager> shop_manager;
  Ref<ProgresisonManager> progression_manager;
  Ref<PlayerStats> player_stats;
  /// The card's text: its cost, or the free text.
  Ref<ui::Text> card_desc;
  /// The soul orb icon beside the cost.
  Ref<ui::Image> soul_img;
  /// The card's own button, taken on creation.
  Ref<ui::Button> Btn;
  /// The cost text in the selected language (left as authored when empty).
  LocalizedString cost_text;
  /// The text of a free reroll ("Reroll for free" in English).
  LocalizedString free_text;

  /// The reroll: pays unless it is free, then refills the shop.
  void RefreshShop();
  /// The dealer power, the hat of index 5, or at least 5 soul orbs.
  bool IsInteractable() const;

  void OnUpdateSelected(ui::BaseEventData& e) override;
  void Awake() override;

 private:
  bool IsFree() const;
  /// Takes the non-interactable button out of the navigation (its neighbours forget it).
  void LeaveNavigation();
};

}  // namespace sw

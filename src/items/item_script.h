#pragma once
// ItemScript: one item card on the shop panel. It shows its item coloured by rarity, takes the
// selection when the pointer comes over it, and buys on a click, a touch, Enter, Space or the
// gamepad's south button: the purchase applies the card's effect to the mage, checks the
// transcendence thresholds (opening an announcement panel for each one passed) and closes the
// shop, which starts the next wave.
#include <string>
#include <string_view>

#include "model/item.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/ui/event_handlers.h"

namespace sw {

namespace ui {
class Text;
class Image;
class Button;
class Selectable;
}  // namespace ui

class ShopManager;
class PlayerStats;
class WaveManager;

class ItemScript : public ComponentT<ItemScript>,
                   public ui::PointerEnterHandler,
                   public ui::UpdateSelectedHandler {
 public:
  const Item* item_ = nullptr;
  Ref<ui::Text> item_name_ui;
  Ref<ui::Text> item_desc_ui;
  Ref<ui::Image> item_icon_ui;
  /// The rarity frame, coloured by rarity.
  Ref<ui::Image> item_rarity_ui;
  /// The card's own button, taken on creation.
  Ref<ui::Button> button;
  Ref<GameObject> shop_panel;
  Ref<ShopManager> shop_manager;
  Ref<PlayerStats> player_stats;
  /// Looked up when the shop closes.
  Ref<WaveManager> wave_manager;
  /// The announcement panel spawned for each transcendence.
  GameObject* transcendence_panel = nullptr;
  /// Parent of the announcement panels.
  Ref<GameObject> main_canvas;
  /// A purchase taken ahead of a late start, with no shop on screen: it unlocks nothing in the
  /// store, opens no announcement panel and starts no wave.
  bool ahead = false;

  // Title faces of the announcement panels, one per transcendence (face names of the text
  // renderer, platform/render/font_faces.h).
  std::string godthunder_font = "serif-bold";
  std::string vampire_font = "serif-bold-italic";
  std::string ram_font = "mono-bold";
  std::string bloody_font = "serif-condensed-bold";
  std::string antiair_font = "sans-condensed-bold";
  std::string flying_font = "sans-oblique";
  std::string colossus_font = "serif-bold";
  std::string gnome_font = "sans-light";
  std::string hoarder_font = "serif-condensed";
  std::string protector_font = "serif-bold";
  std::string sadistic_font = "serif-italic";
  std::string marksman_font = "mono";
  std::string dealer_font = "serif-italic";
  std::string blessed_font = "serif";
  std::string dwarf_font = "mono-bold";
  std::string burning_font = "sans-bold-oblique";
  std::string exorcist_font = "serif";
  std::string comet_font = "sans-bold-oblique";
  std::string streamer_font = "mono-oblique";
  std::string pacman_font = "mono-bold";
  std::string absorbent_font = "sans-light";
  std::string plague_font = "serif-italic";
  std::string speculator_font = "mono";
  std::string bunker_font = "mono-bold";
  std::string desperate_font = "serif-bold-italic";
  std::string enchanter_font = "serif-italic";
  std::string avenger_font = "serif-bold";
  std::string nerd_font = "mono";
  std::string tryhard_font = "sans-bold";
  std::string bulldozer_font = "sans-condensed-bold";
  std::string freezer_font = "sans-light";

  /// Shows an item: its name, short description and icon.
  void SetCard(const Item* item);
  /// The purchase, on the button's click: the item once (twice with luck under the hat of
  /// index 4), and one free common item with the nerd power.
  void Buy();
  /// One application of item `value`: unlock flag, effect, inventory, transcendences, closing.
  void BuyCard(int value);
  /// Replaces the button's links whose argument is given and keeps the others.
  void SetNavigation(ui::Selectable* up, ui::Selectable* down, ui::Selectable* left,
                     ui::Selectable* right);
  /// The same with the buttons of other cards.
  void SetNavigation(ItemScript* up, ItemScript* down, ItemScript* left, ItemScript* right);

  /// The pointer over the card selects it.
  void OnPointerEnter(ui::PointerEventData& e) override;
  /// Space buys the selected card like Enter does.
  void OnUpdateSelected(ui::BaseEventData& e) override;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void CloseShop();
  /// Grants every transcendence whose threshold is passed and whose flag is not yet set.
  void GetTranscendents();
  /// Opens the announcement panel of one transcendence.
  void CallTranscendence(const std::string& fnt, Color cor, const Item* card);
  /// The row of the effect table for `value`.
  void ApplyEffect(int value);
};

/// The card of a transcendence by its flag name ("thundergod" gives 60); -1 for none.
int TranscendentCard(std::string_view flag);

}  // namespace sw

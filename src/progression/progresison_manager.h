#pragma once
// ProgresisonManager: the soul orb counter and the eight permanent upgrades, loaded from and
// saved to the store (imported once from the previous save file while it exists), and the
// upgrade screen: one button an upgrade, level marks, a price and a buy button.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/localization/localized_string.h"

namespace sw {

namespace ui {
class Text;
class Button;
}  // namespace ui

class ProgresisonManager : public ComponentT<ProgresisonManager> {
 public:
  int soul_orbs = 0;
  Ref<ui::Text> soul_orbs_quant;
  int atk_lvl = 0;
  Ref<ui::Button> atk_button;
  int atk_speed_lvl = 0;
  Ref<ui::Button> atk_speed_button;
  int speed_lvl = 0;
  Ref<ui::Button> speed_button;
  int armor_lvl = 0;
  Ref<ui::Button> armor_button;
  int stability_lvl = 0;
  Ref<ui::Button> stability_button;
  int hp_lvl = 0;
  Ref<ui::Button> hp_button;
  int soul_orb_lvl = 0;
  Ref<ui::Button> soul_button;
  int crit_lvl = 0;
  Ref<ui::Button> crit_button;
  int selected_upgrade = 8;
  int upgrade_price = 0;
  Ref<ui::Text> upgrade_price_text;
  std::string upgrade_name;
  int base_price = 10;
  Ref<ui::Button> buy_upgrade_button;
  GameObject* lvl_mark = nullptr;
  Ref<ui::Text> upgrade_desc;
  Ref<ui::Text> soul_counter;
  LocalizedString damageUpgrade;
  LocalizedString atkSpeedUpgrade;
  LocalizedString moveSpeedUpgrade;
  LocalizedString defenseUpgrade;
  LocalizedString stabilityUpgrade;
  LocalizedString hpUpgrade;
  LocalizedString critChanceUpgrade;
  LocalizedString soulOrbUpgrade;

  void Initialize();
  void SaveStats();
  void SelectUpgrade(int upgrade_number);
  void BuyUpgrade();
  void ResetStats();
  void RefreshUpgrade();
  void RefreshLvl();
  void OutlineEraser();

  void Start() override;
  void Update() override;
};

}  // namespace sw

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

  /// Highest level of each upgrade, by upgrade index (0 attack to 7 soul orbs).
  static constexpr int kMaxLevels[8] = {2, 4, 3, 4, 2, 5, 5, 2};
  /// Soul orbs on a device that never stored any.
  static constexpr int kDefaultSoulOrbs = 16777215;

  /// Loads the counter and the levels (importing the previous save file while it exists) and
  /// refreshes the screen.
  void Initialize();
  /// Writes the counter and the eight levels to the store.
  void SaveStats();
  /// Shows upgrade `upgrade_number` (0 to 7; 8 for none) with its price.
  void SelectUpgrade(int upgrade_number);
  /// Buys one level of the selected upgrade while its button takes purchases.
  void BuyUpgrade();
  /// All levels back to 0 (the soul orbs spent stay spent).
  void ResetStats();
  /// Selection highlight, price, maxed buttons, level marks and texts.
  void RefreshUpgrade();
  /// Rebuilds the level marks inside each upgrade button.
  void RefreshLvl();
  /// Every upgrade button's inner image back to white.
  void OutlineEraser();

  /// The level field and the button of upgrade `index` (0 to 7), or null outside.
  int* Level(int index);
  ui::Button* UpgradeButton(int index) const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  const LocalizedString* UpgradeName(int index) const;
  /// The selected upgrade's name follows a change of language while it is shown.
  void LanguageChanged(int language);
  void ImportPrevious();
};

}  // namespace sw

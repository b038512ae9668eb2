/*
 * Loads the soul orb counter and eight upgrade levels into fields, lets the player buy levels, and
 * draws the result on the upgrade screen. An upgrade is an index from 0 to 7, shared by Level,
 * UpgradeButton, UpgradeName and kMaxLevels; 8 means none is selected. Initialize fills the fields
 * from the store, or from the previous save file when there is one, brings them into range and
 * redraws. RefreshUpgrade sets the price and blocks maxed buttons, and BuyUpgrade relies on both.
 * A change must reach SaveStats before the next Initialize, which reads the store again.
 */
#include "progression/progresison_manager.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "input/input_manager.h"
#include "platform/files/files.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"
#include "save/save_manager.h"
#include "save/store_document.h"
#include "save/value_text.h"

namespace sw {

using Core::Management::SaveManager;

namespace {

// Store keys in the order they are saved and loaded; the index is the upgrade's.
constexpr const char* kSoulOrbsKey = "soul_orbs";
struct LevelKey {
  const char* key;
  int upgrade;
};
// The place in this table is not the upgrade index: the seventh entry is upgrade 7 and the eighth
// is upgrade 6, so loops go through `upgrade`. Each index from 0 to 7 appears once, which is why
// the loops dereference Level(k.upgrade) without a null check.
constexpr std::array<LevelKey, 8> kLevelKeys = {{{"atk_lvl", 0},
                                                 {"atk_speed_lvl", 1},
                                                 {"speed_lvl", 2},
                                                 {"armor_lvl", 3},
                                                 {"stability_lvl", 4},
                                                 {"hp_lvl", 5},
                                                 {"soul_orb_lvl", 7},
                                                 {"crit_lvl", 6}}};

constexpr Color kSelectedOutline{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kRed{1, 0, 0, 1};

/// The image inside a button (its outline), not the button's own background.
ui::Image* InnerImage(ui::Button* button) {
  if (!button) return nullptr;
  for (Transform* child : button->gameObject()->transform().children())
    if (auto* image = child->gameObject()->GetComponentInChildren<ui::Image>(true)) return image;
  return nullptr;
}

// Finds the group the level marks are placed in. Like InnerImage it searches from the children
// down, so a layout group on the button itself is not taken.
ui::LayoutGroup* InnerLayout(ui::Button* button) {
  if (!button) return nullptr;
  for (Transform* child : button->gameObject()->transform().children())
    if (auto* group = child->gameObject()->GetComponentInChildren<ui::LayoutGroup>(true))
      return group;
  return nullptr;
}

// Built anew at each call, so it follows the data folder when that is changed, as a replay does
// for its own store.
std::string PreviousSavePath() {
  return (files::DataFolder() / "Slot_0.sav").string();
}

}  // namespace

// The case numbers must agree with UpgradeButton, UpgradeName and kMaxLevels; a mismatch would
// charge for one upgrade and raise another.
int* ProgresisonManager::Level(int index) {
  switch (index) {
    case 0:
      return &atk_lvl;
    case 1:
      return &atk_speed_lvl;
    case 2:
      return &speed_lvl;
    case 3:
      return &armor_lvl;
    case 4:
      return &stability_lvl;
    case 5:
      return &hp_lvl;
    case 6:
      return &crit_lvl;
    case 7:
      return &soul_orb_lvl;
    default:
      return nullptr;
  }
}

// Null has two meanings here: an index outside 0 to 7, or a button reference that holds nothing.
// Callers check for it before use.
ui::Button* ProgresisonManager::UpgradeButton(int index) const {
  switch (index) {
    case 0:
      return atk_button.get();
    case 1:
      return atk_speed_button.get();
    case 2:
      return speed_button.get();
    case 3:
      return armor_button.get();
    case 4:
      return stability_button.get();
    case 5:
      return hp_button.get();
    case 6:
      return crit_button.get();
    case 7:
      return soul_button.get();
    default:
      return nullptr;
  }
}

// RefreshUpgrade dereferences the result unchecked after testing the range, so each index from 0
// to 7 needs a case here.
const LocalizedString* ProgresisonManager::UpgradeName(int index) const {
  switch (index) {
    case 0:
      return &damageUpgrade;
    case 1:
      return &atkSpeedUpgrade;
    case 2:
      return &moveSpeedUpgrade;
    case 3:
      return &defenseUpgrade;
    case 4:
      return &stabilityUpgrade;
    case 5:
      return &hpUpgrade;
    case 6:
      return &critChanceUpgrade;
    case 7:
      return &soulOrbUpgrade;
    default:
      return nullptr;
  }
}

void ProgresisonManager::Start() {
  Initialize();
  // Comes after Initialize because RefreshUpgrade moves the selection itself, to the attack button
  // while nothing is selected.
  if (InputManager::IsGamepad())
    if (ui::EventSystem* events = ui::EventSystem::current())
      if (GameObject* start = scene()->FindWithTag("StartGame"))
        events->SetSelectedGameObject(start);
}

void ProgresisonManager::OnEnable() {
  Localization::selectedLanguageChanged.Add(this, &ProgresisonManager::LanguageChanged);
}

void ProgresisonManager::OnDisable() {
  Localization::selectedLanguageChanged.Remove(this, &ProgresisonManager::LanguageChanged);
}

// The language number is not needed, as the name is fetched again from its LocalizedString. With
// no upgrade selected (8) there is no name, and the description stays as it is.
void ProgresisonManager::LanguageChanged(int) {
  const LocalizedString* name = UpgradeName(selected_upgrade);
  if (!name) return;
  upgrade_name = name->GetLocalizedString();
  if (ui::Text* desc = upgrade_desc.get()) desc->text = upgrade_name;
}

void ProgresisonManager::Initialize() {
  soul_orbs = SaveManager::GetValue(kSoulOrbsKey, kDefaultSoulOrbs);
  for (const LevelKey& k : kLevelKeys) *Level(k.upgrade) = SaveManager::GetValue(k.key, 0);

  // Values from the previous file replace those just read, so the range checks below must follow
  // the import to cover both sources.
  if (files::FileExists(PreviousSavePath())) ImportPrevious();

  if (soul_orbs < 0) soul_orbs = 100;
  // Only an edited or damaged store holds a level outside its range; one that large would
  // also spawn marks without end.
  for (int i = 0; i < 8; ++i) {
    int& level = *Level(i);
    // For example, a stored level of 7 for upgrade 0, whose maximum is 2, becomes 2, and -1
    // becomes 0. The corrected level is in memory only until the next SaveStats.
    const int kept = std::clamp(level, 0, kMaxLevels[i]);
    if (kept != level) {
      Log::Warning("Upgrade level " + std::to_string(level) + " of upgrade " + std::to_string(i) +
                   " is out of range; using " + std::to_string(kept));
      level = kept;
    }
  }

  RefreshUpgrade();
  RefreshLvl();
}

void ProgresisonManager::ImportPrevious() {
  // A previous save file that cannot be loaded would otherwise zero every value and overwrite
  // the stored progress with the zeros. The unlock import already warns about such a file.
  {
    // This document only proves that the file loads; the values themselves are read through
    // GetValueOnPrevious below.
    pugi::xml_document doc;
    std::string error;
    if (!Core::Management::LoadStoreDocument(PreviousSavePath(), doc, error)) {
      Log::Info("Upgrades keep their stored levels: the previous save file could not be loaded (" +
                error + ")");
      return;
    }
  }
  // A key that is absent, unreadable or not a whole number counts as 0, so one bad value does not
  // stop the others from being imported.
  auto read = [](const char* key) -> int {
    std::string text;
    try {
      text = SaveManager::GetValueOnPrevious(key, "0");
    } catch (const std::exception& e) {
      Log::Warning(std::string("Previous save file: cannot read \"") + key + "\": " + e.what());
      return 0;
    }
    if (auto v = Core::Management::ParseIntText(text)) return *v;
    Log::Warning(std::string("Previous save file: \"") + key + "\" is not a whole number (\"" +
                 text + "\"); it counts as 0");
    return 0;
  };
  soul_orbs = read(kSoulOrbsKey);
  for (const LevelKey& k : kLevelKeys) *Level(k.upgrade) = read(k.key);
  SaveStats();
}

void ProgresisonManager::SaveStats() {
  SaveManager::SetValue(kSoulOrbsKey, soul_orbs);
  for (const LevelKey& k : kLevelKeys) SaveManager::SetValue(k.key, *Level(k.upgrade));
}

// Takes 0 to 8. RefreshUpgrade has no case for other numbers, which leave the name, price and
// outline as they were.
void ProgresisonManager::SelectUpgrade(int upgrade_number) {
  selected_upgrade = upgrade_number;
  RefreshUpgrade();
}

void ProgresisonManager::BuyUpgrade() {
  // The buy button is interactable only while the counter covers the price, so the purchase
  // itself asks only whether the upgrade still takes one.
  auto can_buy = [this] {
    // RefreshUpgrade turns this button off at the maximum level, and that is what enforces the
    // cap. With nothing selected there is no button, so nothing is bought.
    ui::Button* b = UpgradeButton(selected_upgrade);
    return b && b->interactable;
  };
  if (!can_buy()) return;
  // The price was set for the current level. With 50 orbs and a level 1 upgrade at base price 10,
  // it is 20: 30 orbs remain, the level becomes 2 and the next price is 30.
  soul_orbs -= upgrade_price;
  *Level(selected_upgrade) += 1;
  // Must precede Initialize, which would otherwise load the old counter and level over the
  // purchase.
  SaveStats();
  RefreshUpgrade();
  Initialize();
}

// Changes only the fields and the store; the marks and the price on screen follow at the next
// RefreshUpgrade.
void ProgresisonManager::ResetStats() {
  for (int i = 0; i < 8; ++i) *Level(i) = 0;
  SaveStats();
}

void ProgresisonManager::OutlineEraser() {
  for (int i = 0; i < 8; ++i)
    if (ui::Image* image = InnerImage(UpgradeButton(i))) image->color = Color::White();
}

void ProgresisonManager::RefreshUpgrade() {
  ui::EventSystem* events = ui::EventSystem::current();
  if (selected_upgrade >= 0 && selected_upgrade < 8) {
    upgrade_name = UpgradeName(selected_upgrade)->GetLocalizedString();
    // All outlines are cleared first, so that only the newly selected button stands out.
    OutlineEraser();
    if (ui::Image* image = InnerImage(UpgradeButton(selected_upgrade)))
      image->color = kSelectedOutline;
    if (ui::Button* buy = buy_upgrade_button.get()) buy->gameObject()->SetActive(true);
    // The price grows with the level owned: at base price 10 the first level costs 10, the second
    // 20 and the third 30.
    upgrade_price = base_price * (*Level(selected_upgrade) + 1);
  } else if (selected_upgrade == 8) {
    upgrade_name.clear();
    OutlineEraser();
    if (events) {
      events->SetSelectedGameObject(nullptr);
      if (ui::Button* atk = atk_button.get()) events->SetSelectedGameObject(atk->gameObject());
    }
  }

  // Taken before buttons are turned off and marks rebuilt, and selected again afterwards, so
  // keyboard or gamepad focus stays where it was.
  Ref<GameObject> remembered(events ? events->currentSelectedGameObject() : nullptr);
  for (int i = 0; i < 8; ++i)
    if (ui::Button* b = UpgradeButton(i); b && *Level(i) >= kMaxLevels[i]) b->interactable = false;
  RefreshLvl();
  if (events) {
    // Clearing first makes the next call a change of selection even when the same object is
    // selected again.
    events->SetSelectedGameObject(nullptr);
    events->SetSelectedGameObject(remembered.get());
  }

  if (ui::Text* desc = upgrade_desc.get()) desc->text = upgrade_name;
  if (ui::Text* price = upgrade_price_text.get()) price->text = std::to_string(upgrade_price);
}

void ProgresisonManager::RefreshLvl() {
  // Hidden marks too: the screen is usually hidden when the levels change (at start-up, by a
  // cheat word), and marks left there would pile up beside the new ones.
  std::vector<GameObject*> old_marks;
  // Marks are gathered before any is destroyed, so the object list is not walked while it may
  // change. Those already being destroyed are skipped, as two refreshes can follow each other
  // directly.
  for (const auto& o : scene()->objects())
    if (o->CompareTag("LvlMark") && !o->isDestroying()) old_marks.push_back(o.get());
  for (GameObject* mark : old_marks) scene()->Destroy(mark);
  // Checked after the clean-up, so old marks go even when there is no mark to copy.
  if (!lvl_mark) return;
  for (int i = 0; i < 8; ++i) {
    ui::LayoutGroup* group = InnerLayout(UpgradeButton(i));
    if (!group) continue;
    for (int n = 0; n < *Level(i); ++n) {
      GameObject* copy = scene()->Instantiate(lvl_mark, group->gameObject());
      // The tag is how the next refresh finds this copy; without it the mark would stay and be
      // counted twice.
      copy->SetTag("LvlMark");
    }
  }
}

// Reads the counter every frame, so a change to soul_orbs shows without a refresh.
void ProgresisonManager::Update() {
  const std::string count = std::to_string(soul_orbs);
  if (ui::Text* t = soul_orbs_quant.get()) t->text = count;
  if (ui::Text* t = soul_counter.get()) t->text = count;
  if (ui::Button* buy = buy_upgrade_button.get()) {
    // With 20 orbs and a price of 30 the button is off and its label red; at exactly 30 orbs it is
    // on.
    buy->interactable = soul_orbs >= upgrade_price;
    if (auto* label = buy->gameObject()->GetComponentInChildren<ui::Text>(true))
      label->color = buy->interactable ? Color::White() : kRed;
  }
}

}  // namespace sw

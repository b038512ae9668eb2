// The staff and hat selection of PlayerStats: showing, equipping, unlocking with soul orbs, and
// the start-up import of unlock flags from the previous save file.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <exception>

#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "model/item.h"
#include "platform/files/files.h"
#include "platform/log/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/progresison_manager.h"
#include "save/save_manager.h"
#include "save/sct_file_path.h"
#include "save/store_document.h"
#include "save/value_text.h"

namespace sw {

using Core::Management::SaveManager;
using gameplay::SetShown;

namespace {

bool HasItems(const ItemGroup* group) {
  return group && group->Length() > 0;
}

// The item shown at index, kept inside the group; null for an empty group.
const Item* ItemAt(const ItemGroup* group, int index) {
  if (!HasItems(group)) return nullptr;
  // The index clamps rather than wraps. An empty group has to return before this, as its upper
  // bound would be -1, below the lower bound of 0.
  return (*group)[std::clamp(index, 0, group->Length() - 1)];
}

// A free item counts as unlocked even with no stored flag; a priced one needs its flag set to
// true.
bool IsUnlocked(const Item* item) {
  if (!item) return false;
  return item->price == 0 || SaveManager::GetValue(UnlockKey(item->item_id), false);
}

void SetText(const Ref<ui::Text>& label, const std::string& text) {
  if (ui::Text* t = label.get()) t->text = text;
}

// Looks at stored flags alone, not at prices, so free items pass only once StaffAndHatStartUp has
// stored theirs. A null or empty group counts as fully unlocked.
bool AllUnlocked(const ItemGroup* group) {
  if (!group) return true;
  for (const Item* item : *group)
    if (!SaveManager::GetValue(UnlockKey(item->item_id), false)) return false;
  return true;
}

// Writes flags only: no soul orbs are spent, and the shown item is not refreshed until it is
// selected again.
void EnableAll(const ItemGroup* group) {
  if (!group) return;
  for (const Item* item : *group) SaveManager::SetValue(UnlockKey(item->item_id), true);
}

// Soul orbs buy the shown item once; false when nothing was bought.
bool Unlock(const Item* item, ProgresisonManager* progression) {
  if (!item || !progression) return false;
  if (progression->soul_orbs < item->price) return false;
  const std::string key = UnlockKey(item->item_id);
  // An item already owned is refused before any orbs are taken, so a repeated press cannot charge
  // twice.
  if (SaveManager::GetValue(key, false)) return false;
  // With 50 orbs and a price of 30, 20 remain and are stored at once. The unlock flag is left to
  // the caller, which must set it when this returns true.
  progression->soul_orbs -= item->price;
  SaveManager::SetValue("soul_orbs", static_cast<std::int32_t>(progression->soul_orbs));
  return true;
}

}  // namespace

// Flags are settled for both groups before index 0 is selected, because selection equips an item
// only if it is unlocked.
void PlayerStats::StaffAndHatStartUp() {
  const std::string previous = Core::Management::DataFolderText() + "/Slot_0.sav";
  bool import = files::FileExists(previous);
  if (import) {
    // Loaded once up front: a damaged file is skipped whole rather than read key by key.
    pugi::xml_document doc;
    std::string error;
    // The parsed document serves only as a test that the file loads; the values themselves are
    // read through GetValueOnPrevious.
    if (!Core::Management::LoadStoreDocument(previous, doc, error)) {
      Log::Warning("The previous save file Slot_0.sav could not be loaded (" + error +
                   "); no unlocks are imported from it");
      import = false;
    }
  }
  // Holds import by reference, so one failed read turns the import off for the remaining staffs
  // and hats, while free items still get their flags.
  auto import_item = [&](const Item* item) {
    const std::string key = UnlockKey(item->item_id);
    if (import) {
      try {
        const std::string text = SaveManager::GetValueOnPrevious(key, "False");
        if (auto value = Core::Management::ParseBoolText(text)) {
          // Only a true value is copied, so an old false never clears an unlock already in the
          // current save.
          if (*value) SaveManager::SetValue(key, true);
        } else {
          Log::Warning("The previous save file's " + key + " is not a boolean (\"" + text +
                       "\"); it is not imported");
        }
      } catch (const std::exception& e) {
        Log::Warning(std::string("The previous save file Slot_0.sav could not be read (") +
                     e.what() + "); no more unlocks are imported from it");
        import = false;
      }
    }
    // Stored even though IsUnlocked accepts a zero price, because AllUnlocked reads the flag.
    if (item->price == 0) SaveManager::SetValue(key, true);
  };
  if (staffs)
    for (const Item* item : *staffs) import_item(item);
  if (hats)
    for (const Item* item : *hats) import_item(item);
  SelectStaffWithIndex(0);
  SelectHatWithIndex(0);
}

void PlayerStats::SelectStaffWithIndex(int index) {
  if (!HasItems(staffs)) return;
  // staff is the index on show, not necessarily the equipped one, and must be set before
  // HasSelectedStaff reads it. With 5 staffs, index 5 becomes 4 and -1 becomes 0.
  staff = std::clamp(index, 0, staffs->Length() - 1);
  const Item* item = (*staffs)[staff];
  if (ui::Image* icon = staff_ui_graphic.get()) icon->sprite = item->item_icon;
  SetText(staff_name, item->LocalizedName.GetLocalizedString());
  SetText(staff_description, "");
  if (HasSelectedStaff()) {
    SetShown(buy_staff_button, false);
    if (SpriteRenderer* look = staff_graphic.get()) look->sprite = item->item_icon;
    SetText(staff_description, item->LocalizedDescription.GetLocalizedString());
    if (auto* controller = GetComponent<PlayerController>())
      controller->projectile = item->projectile;
    // Assigned, not added: selecting a staff again discards changes made to atk_speed since.
    atk_speed = item->attackSpeed;
  } else {
    // Shown with its price; the mage keeps the staff equipped before.
    SetText(buy_staff_text, fmt::format("{0}", item->price));
    SetShown(buy_staff_button, true);
  }
}

// Follows the same steps as the staff: hat moves to the shown index even when the item is locked,
// and its stats apply only when it is unlocked.
void PlayerStats::SelectHatWithIndex(int index) {
  if (!HasItems(hats)) return;
  hat = std::clamp(index, 0, hats->Length() - 1);
  const Item* item = (*hats)[hat];
  if (ui::Image* icon = hat_ui_graphic.get()) icon->sprite = item->item_icon;
  SetText(hat_name, item->LocalizedName.GetLocalizedString());
  SetText(hat_description, "");
  if (HasSelectedHat()) {
    SetShown(buy_hat_button, false);
    if (SpriteRenderer* look = hat_graphic.get()) look->sprite = item->item_icon;
    SetText(hat_description, item->LocalizedDescription.GetLocalizedString());
    // These three replace the current values, so upgrades to them are lost on a new selection. A
    // locked hat leaves them untouched.
    jump_number = item->jumpNumber;
    armor = item->armor;
    speed = item->speed;
  } else {
    SetText(buy_hat_text, fmt::format("{0}", item->price));
    SetShown(buy_hat_button, true);
  }
}

// Steps from the shown staff, locked or not, so the player can browse past items not yet bought.
// At either end a further step shows the same item again.
void PlayerStats::SelectStaff(int add) {
  SelectStaffWithIndex(staff + add);
}

void PlayerStats::SelectHat(int add) {
  SelectHatWithIndex(hat + add);
}

// Runs the whole selection again for the same index, which picks up an unlock flag that has
// changed since.
void PlayerStats::ReselectStaff() {
  SelectStaffWithIndex(staff);
}

void PlayerStats::ReselectHat() {
  SelectHatWithIndex(hat);
}

bool PlayerStats::HasSelectedStaff() const {
  return IsUnlocked(ItemAt(staffs, staff));
}

bool PlayerStats::HasSelectedHat() const {
  return IsUnlocked(ItemAt(hats, hat));
}

void PlayerStats::UnlockSelectedStaff() {
  const Item* item = ItemAt(staffs, staff);
  if (!Unlock(item, progression_manager.get())) return;
  SetShown(buy_staff_button, false);
  // The flag must be stored before the selection below, which would otherwise find the staff
  // locked, show the buy button again and not equip it.
  SaveManager::SetValue(UnlockKey(item->item_id), true);
  SelectStaffWithIndex(staff);
}

void PlayerStats::UnlockSelectedHat() {
  const Item* item = ItemAt(hats, hat);
  // A missing item, too few orbs or a hat already owned ends here with nothing changed. After a
  // purchase the hat is equipped at once by selecting it again.
  if (!Unlock(item, progression_manager.get())) return;
  SetShown(buy_hat_button, false);
  SaveManager::SetValue(UnlockKey(item->item_id), true);
  SelectHatWithIndex(hat);
}

bool PlayerStats::AllStaffsUnlocked() const {
  return AllUnlocked(staffs);
}

bool PlayerStats::AllHatsUnlocked() const {
  return AllUnlocked(hats);
}

void PlayerStats::EnableAllStafs() {
  EnableAll(staffs);
}

void PlayerStats::EnableAllHats() {
  EnableAll(hats);
}

}  // namespace sw

/*
 * Checks choosing, buying and equipping staffs and hats, and how their unlock flags are stored and
 * imported. Build fills two item groups, wires a selection screen for each to the mage's stats and
 * runs one step, in which start-up imports a previous save, unlocks the free items and equips the
 * first of each group. Tests then call the selection methods and compare three things that can
 * differ: the index shown, the equipment in use and the flag in SaveManager. A previous save file
 * must be written before Build to be seen.
 */
#include <set>

#include "gameplay_fixture.h"
#include "platform/ui/image.h"

namespace sw::test {
namespace {

class SelectionTest : public GameplayTest {
 protected:
  // The parts of one selection screen. `icon` shows the item being looked at, while `look` is the
  // item on the mage and changes only when one is equipped.
  struct Screen {
    ui::Image* icon;
    SpriteRenderer* look;
    ui::Text* name;
    ui::Text* description;
    GameObject* buy;
    ui::Text* price;
  };

  /// Three staffs (free, 50, 200 soul orbs) and two hats (free, 30), the selection screen, the
  /// wave cycle and the mage. `before_start` runs once the scene is built, before any frame.
  void Build(const std::function<void()>& before_start = nullptr) {
    const int staff_prices[] = {0, 50, 200};
    const float intervals[] = {0.5f, 0.3f, 0.8f};
    for (int i = 0; i < 3; ++i) {
      // Staff i has the id 100 + i, and hats count from 200 in the same way. A price of 0 makes an
      // item free.
      Item& staff = Mutable(AddItem(staffs, 100 + i, staff_prices[i]));
      staff.attackSpeed = intervals[i];
      staff.LocalizedName = {"Items", "staff_" + std::to_string(i)};
      staff.LocalizedDescription = {"Items", "staff_desc_" + std::to_string(i)};
    }
    const int hat_prices[] = {0, 30};
    for (int i = 0; i < 2; ++i) {
      Item& hat = Mutable(AddItem(hats, 200 + i, hat_prices[i]));
      // Hat 0 gives one jump, no armour and speed 1; hat 1 gives two jumps, 10 armour and speed
      // 1.2. The values differ so that a test can tell which hat is worn.
      hat.jumpNumber = 1 + i;
      hat.armor = 10.0f * static_cast<float>(i);
      hat.speed = 1 + 0.2f * static_cast<float>(i);
      hat.LocalizedName = {"Items", "hat_" + std::to_string(i)};
      hat.LocalizedDescription = {"Items", "hat_desc_" + std::to_string(i)};
    }
    Load([&](Scene& s) {
      a.scene = &s;
      a.sfx = Sfx(s);
      Mage(s, a, true);
      Waves(s, a);
      a.stats->staffs = &staffs;
      a.stats->hats = &hats;
      a.stats->progression_manager = a.progression;
      // Each staff gets a projectile of its own, so comparing the controller's projectile with
      // shots[i] tells which staff is equipped.
      for (int i = 0; i < 3; ++i)
        Mutable(staffs[i]).projectile = shots[i] =
            ShotTemplate(s, ("Shot" + std::to_string(i)).c_str());
      staff_screen = MakeScreen(s, "Staff");
      hat_screen = MakeScreen(s, "Hat");
      PlayerStats& p = *a.stats;
      p.staff_ui_graphic = staff_screen.icon;
      p.staff_graphic = staff_screen.look;
      p.staff_name = staff_screen.name;
      p.staff_description = staff_screen.description;
      p.buy_staff_button = staff_screen.buy;
      p.buy_staff_text = staff_screen.price;
      p.hat_ui_graphic = hat_screen.icon;
      p.hat_graphic = hat_screen.look;
      p.hat_name = hat_screen.name;
      p.hat_description = hat_screen.description;
      p.buy_hat_button = hat_screen.buy;
      p.buy_hat_text = hat_screen.price;
    });
    // The last moment before start-up writes the flags of the free items.
    if (before_start) before_start();
    Steps(1);
  }
  static Screen MakeScreen(Scene& s, const std::string& what) {
    Screen sc;
    sc.icon = s.CreateObject(what + "Icon")->AddComponent<ui::Image>();
    sc.look = s.CreateObject(what + "Look")->AddComponent<SpriteRenderer>();
    sc.name = s.CreateObject(what + "Name")->AddComponent<ui::Text>();
    sc.description = s.CreateObject(what + "Description")->AddComponent<ui::Text>();
    sc.buy = s.CreateObject(what + "Buy");
    sc.price = s.CreateObject(what + "Price")->AddComponent<ui::Text>();
    return sc;
  }
  // Reads the stored flag alone and takes a missing one as false, so a free item counts here only
  // once its flag has been written.
  static bool Unlocked(int id) { return SaveManager::GetValue(UnlockKey(id), false); }
  void WritePrevious(const std::string& text) {
    ASSERT_TRUE(files::WriteFileAtomic(DataDir() / "Slot_0.sav", text));
  }

  Arena a;
  // Kept in the fixture because the stats hold pointers to these groups for the whole test.
  ItemGroup staffs, hats;
  GameObject* shots[3] = {};
  Screen staff_screen{}, hat_screen{};
};

TEST_F(SelectionTest, StartUpShowsAndEquipsTheFirstStaffAndHat) {
  Build();
  EXPECT_EQ(Count("Hat = False; Staff False"), 1);
  EXPECT_EQ(a.stats->staff, 0);
  EXPECT_EQ(a.controller->projectile, shots[0]);
  EXPECT_FLOAT_EQ(a.stats->atk_speed, 0.5f);
  EXPECT_EQ(staff_screen.icon->sprite, "icon_100");
  EXPECT_EQ(staff_screen.look->sprite, "icon_100");
  EXPECT_EQ(staff_screen.name->text, "staff_0");
  EXPECT_EQ(staff_screen.description->text, "staff_desc_0");
  EXPECT_FALSE(staff_screen.buy->activeSelf());
  EXPECT_EQ(a.stats->jump_number, 1);
  EXPECT_EQ(hat_screen.name->text, "hat_0");
  EXPECT_FALSE(hat_screen.buy->activeSelf());
  // Start-up stores the flags of the free items, while the priced staff stays locked.
  EXPECT_TRUE(Unlocked(100));
  EXPECT_TRUE(Unlocked(200));
  EXPECT_FALSE(Unlocked(101));
}

// The last valid index is 2 for staffs and 1 for hats, so 99 selects staff 2 and 5 selects hat 1.
struct ClampCase {
  bool hat;
  int index;
  int selected;
};

class IndexClamp : public SelectionTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(IndexClamp, AnIndexOutsideTheGroupSelectsItsNearestEnd) {
  const ClampCase& c = GetParam();
  Build();
  if (c.hat) {
    a.stats->SelectHatWithIndex(c.index);
    EXPECT_EQ(a.stats->hat, c.selected);
  } else {
    a.stats->SelectStaffWithIndex(c.index);
    EXPECT_EQ(a.stats->staff, c.selected);
  }
}

INSTANTIATE_TEST_SUITE_P(Selection, IndexClamp,
                         ::testing::Values(ClampCase{false, -3, 0}, ClampCase{false, 99, 2},
                                           ClampCase{false, 1, 1}, ClampCase{true, -3, 0},
                                           ClampCase{true, 5, 1}));

// The argument is a step relative to the current index, not an index: 0, 1, 2, and then it stays
// at 2. Locked items can be stepped onto as well.
TEST_F(SelectionTest, TheArrowsStepThroughTheGroup) {
  Build();
  a.stats->SelectStaff(1);
  a.stats->SelectStaff(1);
  EXPECT_EQ(a.stats->staff, 2);
  a.stats->SelectStaff(1);
  EXPECT_EQ(a.stats->staff, 2);
  a.stats->SelectHat(-1);
  EXPECT_EQ(a.stats->hat, 0);
}

// Looking at a locked item moves the index and the screen but leaves the equipment alone. Starting
// the run settles the difference by going back to the first item.
TEST_F(SelectionTest, ALockedStaffShowsItsPriceKeepsThePreviousOneAndTheRunFallsBackToTheFirst) {
  Build();
  a.stats->SelectStaffWithIndex(1);
  EXPECT_EQ(a.stats->staff, 1);
  EXPECT_FALSE(a.stats->HasSelectedStaff());
  EXPECT_TRUE(staff_screen.buy->activeSelf());
  EXPECT_EQ(staff_screen.price->text, "50");
  EXPECT_EQ(staff_screen.name->text, "staff_1");
  // A locked staff shows its name but keeps its description empty.
  EXPECT_EQ(staff_screen.description->text, "");
  EXPECT_EQ(staff_screen.icon->sprite, "icon_101");
  EXPECT_EQ(staff_screen.look->sprite, "icon_100") << "the mage still holds the first staff";
  EXPECT_EQ(a.controller->projectile, shots[0]);
  EXPECT_FLOAT_EQ(a.stats->atk_speed, 0.5f);

  a.stats->SelectHatWithIndex(1);
  EXPECT_EQ(hat_screen.price->text, "30");
  // Hat 1 would bring two jumps and 10 armour, so these values prove that hat 0 is still worn.
  EXPECT_EQ(a.stats->jump_number, 1);
  EXPECT_FLOAT_EQ(a.stats->armor, 0);

  // Neither shown item is unlocked, so both selections return to index 0 and the buy button goes
  // away.
  a.waves->StartGame();
  EXPECT_EQ(a.stats->staff, 0);
  EXPECT_EQ(a.stats->hat, 0);
  EXPECT_FALSE(staff_screen.buy->activeSelf());
  EXPECT_EQ(a.controller->projectile, shots[0]);
}

// The staff on offer costs 50. `orbs` is what the player holds, and `bought` is false both when
// that is too little and when the staff was already unlocked.
struct BuyCase {
  int orbs;
  bool already_unlocked;
  bool bought;
  int orbs_after;
};

class Buy : public SelectionTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(Buy, SoulOrbsUnlockTheShownStaffOnce) {
  const BuyCase& c = GetParam();
  Build();
  // Written before the selection, so that merely showing the staff already equips it.
  if (c.already_unlocked) SaveManager::SetValue(UnlockKey(101), true);
  // A marker that differs from the orbs held: it survives unless a purchase saves the new amount.
  SaveManager::SetValue("soul_orbs", 999);
  a.progression->soul_orbs = c.orbs;
  a.stats->SelectStaffWithIndex(1);
  a.stats->UnlockSelectedStaff();
  EXPECT_EQ(a.progression->soul_orbs, c.orbs_after);
  EXPECT_EQ(SaveManager::GetValue("soul_orbs", -1), c.bought ? c.orbs_after : 999);
  EXPECT_EQ(Unlocked(101), c.bought || c.already_unlocked);
  const bool equipped = c.bought || c.already_unlocked;
  // The staff is in use after a purchase and also when it was unlocked before; otherwise the first
  // one remains.
  EXPECT_EQ(a.controller->projectile, shots[equipped ? 1 : 0]);
  EXPECT_FLOAT_EQ(a.stats->atk_speed, equipped ? 0.3f : 0.5f);
  EXPECT_EQ(staff_screen.buy->activeSelf(), !equipped);
}

// Exactly the price is enough and one orb less is not. With 80 orbs the purchase leaves 30, but an
// unlocked staff costs nothing and leaves 80.
INSTANTIATE_TEST_SUITE_P(Selection, Buy,
                         ::testing::Values(BuyCase{50, false, true, 0},
                                           BuyCase{49, false, false, 49},
                                           BuyCase{80, false, true, 30},
                                           BuyCase{80, true, false, 80}));

// The purchase itself equips the hat, with no second selection, and takes the whole price of 30.
TEST_F(SelectionTest, BuyingAHatEquipsItsJumpsArmourAndSpeed) {
  Build();
  a.progression->soul_orbs = 30;
  a.stats->SelectHatWithIndex(1);
  a.stats->UnlockSelectedHat();
  EXPECT_EQ(a.progression->soul_orbs, 0);
  EXPECT_TRUE(Unlocked(201));
  EXPECT_EQ(a.stats->jump_number, 2);
  EXPECT_FLOAT_EQ(a.stats->armor, 10);
  EXPECT_FLOAT_EQ(a.stats->speed, 1.2f);
}

// The price of 0 decides here, so a cleared flag can neither lock the item nor bring the buy
// button back.
TEST_F(SelectionTest, AFreeItemIsAlwaysUnlockedEvenWithItsFlagCleared) {
  Build();
  SaveManager::SetValue(UnlockKey(100), false);
  a.stats->SelectStaffWithIndex(0);
  EXPECT_TRUE(a.stats->HasSelectedStaff());
  EXPECT_FALSE(staff_screen.buy->activeSelf());
}

// Unlike the selection, these checks do not look at the price. Before start-up even the free items
// count as locked, because their flags are not stored yet.
TEST_F(SelectionTest, AllUnlockedReadsOnlyTheStoredFlags) {
  bool fresh_staffs = true, fresh_hats = true;
  Build([&] {
    fresh_staffs = a.stats->AllStaffsUnlocked();
    fresh_hats = a.stats->AllHatsUnlocked();
  });
  EXPECT_FALSE(fresh_staffs) << "the free staff's flag was never written";
  EXPECT_FALSE(fresh_hats);
  // Start-up has stored the flag for staff 100, but 101 and 102 are still missing; the answer
  // turns true only with the last of them.
  EXPECT_FALSE(a.stats->AllStaffsUnlocked());
  SaveManager::SetValue(UnlockKey(101), true);
  EXPECT_FALSE(a.stats->AllStaffsUnlocked());
  SaveManager::SetValue(UnlockKey(102), true);
  EXPECT_TRUE(a.stats->AllStaffsUnlocked());
  // The two groups are judged apart, so having each staff changes nothing for the hats.
  EXPECT_FALSE(a.stats->AllHatsUnlocked());
  a.stats->EnableAllHats();
  EXPECT_TRUE(a.stats->AllHatsUnlocked());
}

TEST_F(SelectionTest, EnableAllStafsUnlocksEveryStaff) {
  Build();
  a.stats->EnableAllStafs();
  for (int id : {100, 101, 102}) EXPECT_TRUE(Unlocked(id)) << id;
  // The priced hat stays locked, since only the staff group is touched.
  EXPECT_FALSE(Unlocked(201));
}

// `unlocked` lists the ids expected after start-up, including the free items 100 and 200, which
// are there whatever the file held.
struct ImportCase {
  const char* name;
  const char* file;  // null: no previous save file
  std::set<int> unlocked;
  int warnings;
};

class PreviousSave : public SelectionTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(PreviousSave, UnlockFlagsAreImportedAndBadOnesSkippedWithAWarning) {
  const ImportCase& c = GetParam();
  // Start-up reads the file during Build, so writing it later would have no effect.
  if (c.file) WritePrevious(c.file);
  Build();
  for (int id : {100, 101, 102, 200, 201})
    EXPECT_EQ(Unlocked(id), c.unlocked.count(id) > 0) << "item " << id;
  int warnings = 0;
  // Only warnings that mention the previous save file count, so other log output does not disturb
  // the number.
  for (const Line& l : log)
    warnings +=
        l.level == LogLevel::Warning && l.text.find("previous save file") != std::string::npos;
  EXPECT_EQ(warnings, c.warnings);
  // The start-up goes on whatever the file held.
  EXPECT_EQ(a.controller->projectile, shots[0]);
  EXPECT_EQ(staff_screen.name->text, "staff_0");
}

// "good" shows that case and surrounding spaces do not matter, and that False leaves an item
// locked without a warning. "damaged" loses even the complete-looking part, because the file as a
// whole cannot be parsed. In "not_boolean" the bad value costs only its own flag, and hat 201 is
// still imported.
INSTANTIATE_TEST_SUITE_P(
    Selection, PreviousSave,
    ::testing::Values(
        ImportCase{"none", nullptr, {100, 200}, 0},
        ImportCase{"good",
                   "<?xml version=\"1.0\"?><Slot><i101_Unlocked>True</i101_Unlocked>"
                   "<i201_Unlocked> true </i201_Unlocked><i102_Unlocked>False</i102_Unlocked>"
                   "<soul_orbs>12</soul_orbs></Slot>",
                   {100, 101, 200, 201},
                   0},
        ImportCase{"damaged", "<Slot><i101_Unlocked>True</i101_Unl", {100, 200}, 1},
        ImportCase{"not_boolean",
                   "<Slot><i101_Unlocked>yes</i101_Unlocked><i201_Unlocked>True</i201_Unlocked>"
                   "</Slot>",
                   {100, 200, 201},
                   1}),
    [](const ::testing::TestParamInfo<ImportCase>& param) {
      // Uses the case's name as the test's suffix instead of its index, so names must be unique
      // and made of letters, digits and underscores.
      return std::string(param.param.name);
    });

// A value of 1 is not taken for true; it is skipped, and the one log line that names the key tells
// which entry to look at.
TEST_F(SelectionTest, TheWarningForANonBooleanValueNamesItsKey) {
  WritePrevious("<Slot><i102_Unlocked>1</i102_Unlocked></Slot>");
  Build();
  EXPECT_EQ(Containing("i102_Unlocked").size(), 1u);
}

}  // namespace
}  // namespace sw::test

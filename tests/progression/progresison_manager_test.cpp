// The soul orb counter and the permanent upgrades: loading, the previous save file, prices,
// purchases, maxed buttons and the level marks.
#include "progression/progresison_manager.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/ui/button.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression_fixture.h"

namespace sw::test {
namespace {

constexpr const char* kStrings = R"({"code": "en", "name": "English", "tables": {"Upgrades": {
  "damage": "Damage", "atk_speed": "Attack speed", "speed": "Speed", "defense": "Defense",
  "stability": "Stability", "hp": "Health", "crit": "Critical", "souls": "Soul orbs"}}})";
constexpr const char* kSpanish = R"({"code": "es", "name": "Español", "tables": {"Upgrades": {
  "damage": "Daño", "atk_speed": "Velocidad de ataque", "speed": "Velocidad", "defense": "Defensa",
  "stability": "Estabilidad", "hp": "Vida", "crit": "Crítico", "souls": "Orbes"}}})";

class UpgradesTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    // Added after the base SetUp, which resets Localization and would drop them.
    Localization::AddLanguage(kStrings);
    Localization::AddLanguage(kSpanish);
  }

  static ui::Text* Label(Scene& s, const std::string& name, GameObject* parent) {
    GameObject* g = s.CreateObject(name, parent);
    g->AddComponent<ui::RectTransform>();
    return g->AddComponent<ui::Text>();
  }

  /// The upgrade screen: eight buttons, each with an outline image and a row for its marks.
  void Build(Scene& s) {
    GameObject* mark = s.CreateTemplate("Level mark");
    // Marks finds the copies by this tag.
    mark->SetTag("LvlMark");
    mark->AddComponent<ui::RectTransform>();
    mark->AddComponent<ui::Image>();

    pm = s.CreateObject("ProgressionManager")->AddComponent<ProgresisonManager>();
    // A level costs the base price times the level to be reached: 10 at level 0, 20 at level 1, 40
    // at level 3.
    pm->base_price = 10;
    pm->lvl_mark = mark;
    // The position is the upgrade index that Level, UpgradeButton and SelectUpgrade take, so the
    // order matters: 0 is attack, 3 armor, 5 health, 6 critical. Pointers to the fields let the
    // loop below assign them.
    const std::array<Ref<ui::Button>*, 8> buttons = {
        &pm->atk_button,       &pm->atk_speed_button, &pm->speed_button, &pm->armor_button,
        &pm->stability_button, &pm->hp_button,        &pm->crit_button,  &pm->soul_button};
    for (size_t i = 0; i < buttons.size(); ++i) {
      GameObject* b = s.CreateObject("Upgrade " + std::to_string(i), canvas);
      b->AddComponent<ui::RectTransform>()->SetRect(100.0f * static_cast<float>(i), 0, 90, 90);
      b->AddComponent<ui::Image>();
      *buttons[i] = b->AddComponent<ui::Button>();
      // The outline is looked up by this name, so it must stay a direct child of the button.
      GameObject* outline = s.CreateObject("Outline", b);
      outline->AddComponent<ui::RectTransform>();
      outline->AddComponent<ui::Image>();
      GameObject* marks = s.CreateObject("Marks", b);
      marks->AddComponent<ui::RectTransform>();
      marks->AddComponent<ui::HorizontalLayoutGroup>();
    }
    GameObject* buy = s.CreateObject("Buy", canvas);
    buy->AddComponent<ui::RectTransform>()->SetRect(0, 200, 200, 80);
    buy->AddComponent<ui::Image>();
    pm->buy_upgrade_button = buy->AddComponent<ui::Button>();
    buy_label = Label(s, "Buy label", buy);
    pm->soul_orbs_quant = Label(s, "Soul orbs", canvas);
    pm->soul_counter = Label(s, "Soul counter", canvas);
    pm->upgrade_price_text = Label(s, "Price", canvas);
    pm->upgrade_desc = Label(s, "Description", canvas);
    pm->damageUpgrade = {"Upgrades", "damage"};
    pm->atkSpeedUpgrade = {"Upgrades", "atk_speed"};
    pm->moveSpeedUpgrade = {"Upgrades", "speed"};
    pm->defenseUpgrade = {"Upgrades", "defense"};
    pm->stabilityUpgrade = {"Upgrades", "stability"};
    pm->hpUpgrade = {"Upgrades", "hp"};
    pm->critChanceUpgrade = {"Upgrades", "crit"};
    pm->soulOrbUpgrade = {"Upgrades", "souls"};
  }
  void Start() {
    Load([this](Scene& s) { Build(s); });
    Frames(1);
  }

  // A mark hangs in a row and the row in its button, so the button is the mark's grandparent. The
  // comparison adds 1 for each match; with another nesting the count would be 0.
  int Marks(int upgrade) {
    int n = 0;
    for (GameObject* m : scene().FindGameObjectsWithTag("LvlMark"))
      n += m->parent()->parent() == pm->UpgradeButton(upgrade)->gameObject();
    return n;
  }
  // -1 stands for a key that is not stored, which keeps it apart from a stored level of 0.
  static int Stored(const char* key) { return SaveManager::GetValue(key, -1); }

  ProgresisonManager* pm = nullptr;
  ui::Text* buy_label = nullptr;
};

TEST_F(UpgradesTest, AFreshDeviceShowsTheDefaultCounterAndNoLevels) {
  Start();
  // The default for a store without a counter; a stored counter below range gives 100 instead.
  EXPECT_EQ(pm->soul_orbs, 16777215);
  EXPECT_EQ(pm->soul_orbs_quant->text, "16777215");
  EXPECT_EQ(pm->soul_counter->text, "16777215");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(*pm->Level(i), 0) << i;
    EXPECT_EQ(Marks(i), 0) << i;
    pm->SelectUpgrade(i);
    EXPECT_EQ(pm->upgrade_price, 10) << i;
  }
  // Loading writes nothing: the store file does not exist yet.
  EXPECT_FALSE(files::FileExists(StoreFile()));
}

TEST_F(UpgradesTest, SelectingAnUpgradeShowsItsPriceNameOutlineAndMarks) {
  SaveManager::SetValue("hp_lvl", 3);
  Start();
  EXPECT_EQ(Marks(5), 3);
  pm->SelectUpgrade(5);
  EXPECT_EQ(pm->upgrade_price, 40);
  EXPECT_EQ(pm->upgrade_price_text->text, "40");
  EXPECT_EQ(pm->upgrade_desc->text, "Health");
  auto outline = [this](int i) {
    return pm->UpgradeButton(i)
        ->gameObject()
        ->transform()
        .Find("Outline")
        ->gameObject()
        ->GetComponent<ui::Image>()
        ->color;
  };
  EXPECT_EQ(outline(5), (Color{1, 0.92156863f, 0.015686275f, 1}));
  pm->SelectUpgrade(0);
  // Selecting another upgrade also turns the outline of the previous one back to white.
  EXPECT_EQ(outline(5), Color::White());
  EXPECT_EQ(pm->upgrade_desc->text, "Damage");

  // The shown name follows a change of language.
  Localization::SelectLanguage("es");
  // No new selection is made: the label itself follows the language.
  EXPECT_EQ(pm->upgrade_desc->text, "Daño");

  // The indexes end at 7, so 8 selects nothing: the description empties and the focus goes to the
  // attack button.
  pm->SelectUpgrade(8);
  EXPECT_EQ(pm->upgrade_desc->text, "");
  EXPECT_EQ(pm->upgrade_price, 10);  // kept from the last selection
  EXPECT_EQ(events->currentSelectedGameObject(), pm->atk_button->gameObject());
}

TEST_F(UpgradesTest, TheSecondAttackLevelDisablesItsButton) {
  // The purchases cost 10 and 20, which leaves 70. The third is refused because attack ends at
  // level 2, not for lack of orbs: 70 would cover its price of 30.
  SaveManager::SetValue("soul_orbs", 100);
  Start();
  pm->SelectUpgrade(0);
  pm->BuyUpgrade();
  EXPECT_EQ(pm->atk_lvl, 1);
  EXPECT_TRUE(pm->atk_button->interactable);
  EXPECT_EQ(pm->upgrade_price, 20);
  pm->BuyUpgrade();
  EXPECT_EQ(pm->atk_lvl, 2);
  EXPECT_EQ(pm->soul_orbs, 70);
  EXPECT_FALSE(pm->atk_button->interactable);
  pm->BuyUpgrade();
  EXPECT_EQ(pm->atk_lvl, 2);
  EXPECT_EQ(pm->soul_orbs, 70);
  EXPECT_EQ(Stored("atk_lvl"), 2);
  EXPECT_EQ(Stored("soul_orbs"), 70);
  Frames(1);  // the purchase's marks replace the old ones at the end of the frame
  EXPECT_EQ(Marks(0), 2);
}

TEST_F(UpgradesTest, TheBuyButtonTakesPurchasesOnlyWhileTheCounterCoversThePrice) {
  // One orb short of 10 * (2 + 1) = 30, so both sides of the limit are tested.
  SaveManager::SetValue("soul_orbs", 29);
  SaveManager::SetValue("speed_lvl", 2);
  Start();
  pm->SelectUpgrade(2);  // price 30
  Frames(1);
  EXPECT_FALSE(pm->buy_upgrade_button->interactable);
  EXPECT_EQ(buy_label->color, (Color{1, 0, 0, 1}));
  // Set directly on the field with no call after it, so the button has to be checked again in the
  // frame.
  pm->soul_orbs = 30;
  Frames(1);
  EXPECT_TRUE(pm->buy_upgrade_button->interactable);
  EXPECT_EQ(buy_label->color, Color::White());
}

TEST_F(UpgradesTest, ThePreviousSaveFileWinsAtEveryLoadWhileItExists) {
  SaveManager::SetValue("soul_orbs", 5000);
  SaveManager::SetValue("crit_lvl", 3);
  SaveManager::SetValue("stability_lvl", 1);
  // The file replaces the stored progress as a whole: a key it lacks reads as 0 without a warning,
  // even where the store had 3 or 1. Only the text that is no number warns, hence exactly one
  // warning.
  WritePrevious({{"soul_orbs", "1234"}, {"atk_lvl", "2"}, {"hp_lvl", "lots"}});
  Start();
  EXPECT_EQ(pm->soul_orbs, 1234);
  EXPECT_EQ(pm->atk_lvl, 2);
  EXPECT_EQ(pm->crit_lvl, 0);       // not in the file
  EXPECT_EQ(pm->stability_lvl, 0);  // not in the file
  EXPECT_EQ(pm->hp_lvl, 0);         // not a number
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(Stored("soul_orbs"), 1234);
  EXPECT_EQ(Stored("atk_lvl"), 2);
  EXPECT_EQ(Stored("crit_lvl"), 0);

  // A purchase reloads, and the file's values come back over it.
  pm->SelectUpgrade(6);
  // The 10 orbs and the new level are both undone by the reload.
  pm->BuyUpgrade();
  EXPECT_EQ(pm->crit_lvl, 0);
  EXPECT_EQ(pm->soul_orbs, 1234);
}

TEST_F(UpgradesTest, APreviousSaveFileThatCannotBeLoadedLeavesTheProgressAlone) {
  SaveManager::SetValue("soul_orbs", 5000);
  SaveManager::SetValue("atk_lvl", 1);
  // The tags are never closed, so the XML does not parse and not even its readable 12 is taken.
  ASSERT_TRUE(files::WriteFileAtomic(PreviousFile(), "<Slot_0><soul_orbs>12"));
  Start();
  EXPECT_EQ(pm->soul_orbs, 5000);
  EXPECT_EQ(pm->atk_lvl, 1);
  EXPECT_EQ(Stored("soul_orbs"), 5000);
  // lines holds every level, so this also proves that nothing else was logged.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Upgrades keep their stored levels"), std::string::npos);
}

TEST_F(UpgradesTest, StoredValuesOutOfRangeAreBroughtBack) {
  SaveManager::SetValue("soul_orbs", -4);
  SaveManager::SetValue("atk_lvl", 2000000000);
  SaveManager::SetValue("hp_lvl", -3);
  SaveManager::SetValue("speed_lvl", 2);
  Start();
  // Each kind of bad value has its own answer: a negative counter becomes 100, a level above the
  // top becomes the top, and a negative level becomes 0.
  EXPECT_EQ(pm->soul_orbs, 100);
  EXPECT_EQ(pm->atk_lvl, 2);
  EXPECT_EQ(pm->hp_lvl, 0);
  EXPECT_EQ(pm->speed_lvl, 2);
  // Marks are made from the corrected level; the raw value would ask for two thousand million of
  // them.
  EXPECT_EQ(Marks(0), 2);
}

TEST_F(UpgradesTest, ResetKeepsTheCounterAndMaxedButtonsStayDisabled) {
  SaveManager::SetValue("soul_orbs", 77);
  SaveManager::SetValue("armor_lvl", 4);
  SaveManager::SetValue("hp_lvl", 2);
  Start();
  EXPECT_FALSE(pm->armor_button->interactable);
  EXPECT_EQ(Marks(3), 4);
  // Writes zeros to the store only; the marks on screen go when RefreshLvl reads it again and the
  // frame ends.
  pm->ResetStats();
  EXPECT_EQ(Stored("armor_lvl"), 0);
  EXPECT_EQ(Stored("hp_lvl"), 0);
  EXPECT_EQ(Stored("soul_orbs"), 77);
  pm->RefreshLvl();
  Frames(1);
  EXPECT_EQ(Marks(3), 0);
  EXPECT_EQ(Marks(5), 0);
  // Refreshing does not enable a button again, even though armor is back at 0 from its top level
  // of 4.
  EXPECT_FALSE(pm->armor_button->interactable);
}

}  // namespace
}  // namespace sw::test

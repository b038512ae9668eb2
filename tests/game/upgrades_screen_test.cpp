/*
 * Plays the upgrades screen of the start menu in the loaded scene and checks both what it shows
 * and what it stores. The tests put levels and soul orbs into SaveManager before Load(), open the
 * screen, drive it by keys, gamepad or direct presses, and then compare the focus, the level
 * marks, the progression object and the saved values. Saved values have to be set before Load()
 * for the screen to start from them.
 */
#include <gtest/gtest.h>

#include "game/screen_fixture.h"
#include "interface/window.h"
#include "platform/ui/text.h"
#include "progression/progresison_manager.h"

namespace sw::test {
namespace {

using Core::Management::SaveManager;

class UpgradesScreen : public ScreenTest {
 protected:
  // Looked up anew on each call and dereferenced at once, so it may be called only after Load().
  ProgresisonManager& progression() {
    return *gameplay::FindByName<ProgresisonManager>(&scene(), "ProgressionManager");
  }
  GameObject* Screen() { return Ui("UpgradesScreen"); }
  // The path is relative to UpgradesScreen; a path that leads nowhere gives null.
  GameObject* Part(const char* path) {
    Transform* t = Screen()->transform().Find(path);
    return t ? t->gameObject() : nullptr;
  }
  void Open() {
    Click(Ui("StartScreen/upgrades"));
    Frames(1);
    ASSERT_TRUE(Screen()->activeSelf());
  }
  // Counts the level marks under a button. Marks already being destroyed still hang among the
  // children, so they are left out.
  int Marks(const char* button) {
    int n = 0;
    for (Transform* t : Part(button)->transform().Find("Marks")->children())
      n += t->gameObject()->CompareTag("LvlMark") && !t->gameObject()->isDestroying();
    return n;
  }
};

TEST_F(UpgradesScreen, OpensFromTheStartScreenAndBackReturnsThere) {
  SaveManager::SetValue("atk_lvl", 1);
  SaveManager::SetValue("hp_lvl", 3);
  Load();
  Open();
  EXPECT_FALSE(Ui("StartScreen")->activeSelf());
  EXPECT_EQ(Marks("Upgrade_atk"), 1);
  EXPECT_EQ(Marks("Upgrade_hp"), 3);
  EXPECT_EQ(Marks("Upgrade_crit"), 0);
  // The first upgrade is shown, with its price, and holds the focus.
  EXPECT_EQ(Selected(), Part("Upgrade_atk"));
  // Attack is at level 1 and costs twice the base price; the purchase test below shows an upgrade
  // at level 0 costing the base price once.
  EXPECT_EQ(progression().upgrade_price, 2 * progression().base_price);

  // Every control of the screen is reached by directions alone, and nothing else is.
  auto* first = Part("Upgrade_atk")->GetComponent<ui::Selectable>();
  // Comparing the two sets works both ways: a control that directions miss fails, and so does a
  // step that leads off the screen.
  EXPECT_EQ(Reachable(first), WidgetsOn(Screen()));
  EXPECT_EQ(WidgetsOn(Screen()).size(), 11u);

  Frames(10);  // Back listens a moment after the screen is shown
  Key("escape");
  EXPECT_FALSE(Screen()->activeSelf());
  EXPECT_TRUE(Ui("StartScreen")->activeSelf());
  EXPECT_EQ(Selected()->name, "upgrades");
}

TEST_F(UpgradesScreen, KeysPickAnUpgradeAndBuyIt) {
  Load();
  Open();
  const int orbs = progression().soul_orbs;
  const int price = progression().base_price;
  // From the first upgrade: down to health, Enter picks it, right to the buy button.
  Key("downArrow");
  Key("rightArrow");
  EXPECT_EQ(Selected(), Part("Upgrade_hp"));
  Key("enter");
  // Health is number 5 in selected_upgrade. With the keyboard, moving the focus does not buy:
  // Enter picks the upgrade, and a second Enter on Buy pays for it.
  EXPECT_EQ(progression().selected_upgrade, 5);
  Key("rightArrow");
  Key("rightArrow");
  Key("rightArrow");
  EXPECT_EQ(Selected()->name, "Buy");
  Key("enter");
  EXPECT_EQ(progression().hp_lvl, 1);
  EXPECT_EQ(progression().soul_orbs, orbs - price);
  // The default of 0 differs from the expected 1, so a purchase that was not saved fails here.
  EXPECT_EQ(SaveManager::GetValue("hp_lvl", 0), 1);
  Frames(1);
  EXPECT_EQ(Marks("Upgrade_hp"), 1);
}

TEST_F(UpgradesScreen, WithAGamepadFocusPicksAndConfirmBuys) {
  Load();
  // A press and release of the D-pad makes the gamepad the current device before the screen opens.
  Frame([] { Devices::ConnectGamepad(1); });
  Frame([] { Devices::SetGamepadButton(GamepadButton::DpadDown, true); });
  Frame([] { Devices::SetGamepadButton(GamepadButton::DpadDown, false); });
  ASSERT_TRUE(InputManager::IsGamepad());
  // Press() runs the click actions without mouse input, unlike Open(), so the gamepad stays the
  // current device.
  Press(Ui("StartScreen/upgrades"));
  ASSERT_TRUE(Screen()->activeSelf());
  // Moving onto an upgrade picks it.
  Frame([] { Devices::SetGamepadButton(GamepadButton::DpadRight, true); });
  Frame([] { Devices::SetGamepadButton(GamepadButton::DpadRight, false); });
  EXPECT_EQ(Selected(), Part("Upgrade_atk_speed"));
  EXPECT_EQ(progression().selected_upgrade, 1);
  // Confirming it buys a level at once.
  Frame([] { Devices::SetGamepadButton(GamepadButton::South, true); });
  Frame([] { Devices::SetGamepadButton(GamepadButton::South, false); });
  // The south button bought the level while the focus stayed on the upgrade, with no trip to the
  // Buy button.
  EXPECT_EQ(progression().atk_speed_lvl, 1);
  EXPECT_EQ(Selected(), Part("Upgrade_atk_speed"));
  // The east button leaves the screen.
  Frames(10);
  Frame([] { Devices::SetGamepadButton(GamepadButton::East, true); });
  Frame([] { Devices::SetGamepadButton(GamepadButton::East, false); });
  EXPECT_FALSE(Screen()->activeSelf());
}

TEST_F(UpgradesScreen, ResetAsksFirstAndKeepsTheSoulOrbs) {
  SaveManager::SetValue("soul_orbs", 500);
  SaveManager::SetValue("armor_lvl", 2);
  Load();
  Open();
  GameObject* question = Part("Question");
  Press(Part("Reset"));
  ASSERT_TRUE(question->activeSelf());
  // The question opens on No, so a hasty Enter resets nothing.
  EXPECT_EQ(Selected()->name, "No");
  // The focus stays on the question.
  Key("upArrow");
  Key("downArrow");
  Key("leftArrow");
  // Up and down found no way out of the question, and left went from No to Yes.
  EXPECT_EQ(Selected()->name, "Yes");
  Frames(10);
  Key("escape");  // Back answers no, and the screen stays
  EXPECT_FALSE(question->activeSelf());
  EXPECT_TRUE(Screen()->activeSelf());
  EXPECT_EQ(progression().armor_lvl, 2);
  EXPECT_EQ(Selected()->name, "Reset");

  Press(Part("Reset"));
  Key("leftArrow");
  Key("enter");
  EXPECT_FALSE(question->activeSelf());
  EXPECT_EQ(progression().armor_lvl, 0);
  // The default of -1 tells a saved 0 from a value that is absent.
  EXPECT_EQ(SaveManager::GetValue("armor_lvl", -1), 0);
  // The two armor levels are gone, yet the balance is still 500: a reset gives no refund.
  EXPECT_EQ(progression().soul_orbs, 500);
  Frames(1);
  EXPECT_EQ(Marks("Upgrade_armor"), 0);
}

TEST_F(UpgradesScreen, AnUpgradeAtItsLastLevelSellsNothing) {
  // Level 2 is the last one for attack, which is also the upgrade shown when the screen opens, so
  // the price and the Buy button speak of it.
  SaveManager::SetValue("atk_lvl", 2);
  Load();
  Open();
  Frames(1);
  auto* buy = Part("Buy")->GetComponent<ui::Button>();
  EXPECT_FALSE(buy->interactable);
  EXPECT_EQ(Part("Price/Amount")->GetComponent<ui::Text>()->text, "Max level");
  EXPECT_FALSE(Part("Upgrade_atk")->GetComponent<ui::Button>()->interactable);
}

TEST_F(UpgradesScreen, FitsInEveryLanguage) {
  SaveManager::SetValue("soul_orbs", 1234);
  SaveManager::SetValue("speed_lvl", 2);
  SaveManager::SetValue("crit_lvl", 5);
  Load();
  Open();
  for (const char* lang : {"en", "pt-BR", "es"}) {
    Localization::SelectLanguage(lang);
    Press(Part("Upgrade_soul_orb"));
    Frames(1);
    ExpectTextsFit(lang);
    Picture(std::string("upgrades_") + lang);
    Press(Part("Reset"));
    ExpectTextsFit(std::string(lang) + " reset question");
    Picture(std::string("upgrades_reset_") + lang);
    // Answering No closes the question, so the next language starts from the plain screen.
    Press(Part("Question/Panel/No"));
  }
}

}  // namespace
}  // namespace sw::test

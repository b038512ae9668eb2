// The start screen's line about a store held for its password: shown only then, and fitting in
// every language.
#include <gtest/gtest.h>

#include "game/screen_fixture.h"
#include "platform/localization/localization.h"
#include "platform/ui/text.h"

namespace sw::test {
namespace {

using Core::Management::SaveManager;

class StoreNotice : public ScreenTest {};

// Storing a value under the password "other" makes a store the default password does not open,
// which the hold call confirms by returning true. Both steps come before Load, so the start screen
// finds the store already held.
TEST_F(StoreNotice, AStoreOfAnotherPasswordIsNamedOnTheStartScreen) {
  ASSERT_TRUE(SaveManager::SetValue("soul_orbs", 40, SaveManager::DefaultPath(), true, "other"));
  ASSERT_TRUE(SaveManager::HoldStoreOfOtherPassword());
  Load();
  GameObject* notice = Ui("StartScreen/StoreNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->activeInHierarchy());
  // Read before the loop changes the language, so the English wording is what gets searched.
  const std::string english = notice->GetComponent<ui::Text>()->text;
  EXPECT_NE(english.find("another password"), std::string::npos) << english;
  for (const char* lang : {"en", "pt-BR", "es"}) {
    Localization::SelectLanguage(lang);
    Frames(1);
    ExpectTextsFit(std::string("start screen, store held, ") + lang);
    Picture(std::string("start_store_held_") + lang);
  }
  // The language is set by a static call rather than on the fixture, so English is put back.
  Localization::SelectLanguage("en");
}

TEST_F(StoreNotice, AStoreThatOpensShowsNoLine) {
  ASSERT_TRUE(SaveManager::SetValue("soul_orbs", 40));
  ASSERT_FALSE(SaveManager::HoldStoreOfOtherPassword());
  Load();
  // Ui also finds hidden objects, so null means the line does not exist at all.
  EXPECT_EQ(Ui("StartScreen/StoreNotice"), nullptr);
}

}  // namespace
}  // namespace sw::test

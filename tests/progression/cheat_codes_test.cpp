// The two typed words: matching by key, what breaks a run of letters, and what each word does.
#include "game/cheat_codes.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "progression/progresison_manager.h"
#include "progression_fixture.h"

namespace sw::test {
namespace {

// Wires a progress manager, two upgrade buttons and the cheat component into a scene. The raw
// pointers belong to that scene and are set again whenever it is built, so after a reload they
// refer to the new objects. The members are public because the typing cases call them from lambdas
// outside the class.
class CheatCodesTest : public ProgressionTest {
 public:
  void Start() {
    Load([this](Scene& s) {
      auto* pm = s.CreateObject("ProgressionManager")->AddComponent<ProgresisonManager>();
      pm->atk_button = s.CreateObject("Attack", canvas)->AddComponent<ui::Button>();
      pm->hp_button = s.CreateObject("Health", canvas)->AddComponent<ui::Button>();
      cheats = s.CreateObject("Cheats")->AddComponent<CheatCodes>();
      cheats->_pManager = pm;
      manager = pm;
    });
    Frames(1);
  }
  /// One key pressed and released, a frame each (with anything else pressed at the same time).
  void Press(const std::string& key, std::function<void()> also = {}) {
    // Down in one frame and up in the next, so the double letters of "fulltree" count as separate
    // presses.
    Frame([key, also] {
      Devices::SetKey(key, true);
      if (also) also();
    });
    Frame([key] {
      // The mouse button is let go as well, whether or not also pressed it, so a click lasts one
      // frame.
      Devices::SetKey(key, false);
      Devices::SetMouseButton(MouseButton::Left, false);
    });
  }
  void Type(const std::string& letters) {
    for (char c : letters) Press(std::string(1, c));
  }
  // Counts the log lines instead of just finding one, so a word that matched twice would show.
  int Completed() const {
    int n = 0;
    for (auto& l : lines) n += l == "Completed Progress";
    return n;
  }

  CheatCodes* cheats = nullptr;
  ProgresisonManager* manager = nullptr;
};

TEST_F(CheatCodesTest, BothWordsAreRegisteredInOrder) {
  Start();
  // An assertion that stops the test, since the lines below index into the list.
  ASSERT_EQ(cheats->_cheats.size(), 2u);
  EXPECT_EQ(std::string(cheats->_cheats[0].Code.begin(), cheats->_cheats[0].Code.end()),
            "wipeoutnow");
  EXPECT_EQ(std::string(cheats->_cheats[1].Code.begin(), cheats->_cheats[1].Code.end()),
            "fulltree");
  // The number logged is the word's length: 10 letters and 8.
  EXPECT_TRUE(Logged("Created Cheat code: 10"));
  EXPECT_TRUE(Logged("Created Cheat code: 8"));
}

struct TypingCase {
  const char* name;
  std::function<void(CheatCodesTest&)> typing;
  int completions;
};

class CheatTypingTest : public CheatCodesTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(CheatTypingTest, TheWordCountsOnlyAsKeysInARow) {
  Start();
  GetParam().typing(*this);
  EXPECT_EQ(Completed(), GetParam().completions);
}

// The counts follow from one rule: a wrong key drops the whole run and is not itself tried as a
// first letter. In "ffulltree" the second f breaks the run the first began, and "ulltree" then
// matches nothing; a complete word typed after that counts again.
const TypingCase kTypingCases[] = {
    TypingCase{"Plain", [](CheatCodesTest& t) { t.Type("fulltree"); }, 1},
    TypingCase{"ShiftHeldFromTheStart",
               [](CheatCodesTest& t) {
                 // Shift goes down before there is a run to break and is never released; only the
                 // press itself counts as a key, not the holding.
                 t.Frame([] { Devices::SetKey("leftShift", true); });
                 t.Type("fulltree");
               },
               1},
    TypingCase{"CapsLockOn",
               [](CheatCodesTest& t) {
                 t.Press("capsLock");
                 t.Type("fulltree");
               },
               1},
    TypingCase{"ShiftInTheMiddle",
               [](CheatCodesTest& t) {
                 t.Type("full");
                 // The same key pressed after four letters is a wrong key, so "tree" has no run
                 // left to finish.
                 t.Press("leftShift");
                 t.Type("tree");
               },
               0},
    TypingCase{"DoubledFirstLetter", [](CheatCodesTest& t) { t.Type("ffulltree"); }, 0},
    TypingCase{"DoubledFirstLetterThenAgain",
               [](CheatCodesTest& t) { t.Type("ffulltreefulltree"); }, 1},
    TypingCase{"ClickInTheMiddle",
               [](CheatCodesTest& t) {
                 // "ful" and "ltree" make the whole word only if the x between them is passed
                 // over.
                 t.Type("ful");
                 // A frame with a click is ignored, even with a wrong key in it.
                 t.Press("x", [] { Devices::SetMouseButton(MouseButton::Left, true); });
                 t.Type("ltree");
               },
               1},
    TypingCase{"OtherKeyInTheMiddle", [](CheatCodesTest& t) { t.Type("fullxtree"); }, 0}};

// The name becomes part of the test's name, so GoogleTest needs it unique and made of letters,
// digits or underscores, without spaces.
std::string NameOf(const ::testing::TestParamInfo<TypingCase>& case_info) {
  return case_info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Keys, CheatTypingTest, ::testing::ValuesIn(kTypingCases), NameOf);

TEST_F(CheatCodesTest, TheProgressWordMaxesEveryUpgradeAndReloads) {
  // Stored before the scene starts, to show that the word raises the levels and leaves the orbs
  // alone.
  SaveManager::SetValue("soul_orbs", 321);
  Start();
  Type("fulltree");
  // Start built the scene once; the reload makes two.
  EXPECT_EQ(builds, 2);  // reloaded
  for (auto [key, level] : std::vector<std::pair<const char*, int>>{{"atk_lvl", 2},
                                                                    {"atk_speed_lvl", 4},
                                                                    {"speed_lvl", 3},
                                                                    {"armor_lvl", 4},
                                                                    {"stability_lvl", 2},
                                                                    {"hp_lvl", 5},
                                                                    {"crit_lvl", 5},
                                                                    {"soul_orb_lvl", 2}})
    EXPECT_EQ(SaveManager::GetValue(key, 0), level) << key;
  EXPECT_EQ(SaveManager::GetValue("soul_orbs", 0), 321);
  Frames(1);  // the new scene's upgrades start
  // Upgrades at their highest level have nothing more to sell, so their buttons are off.
  EXPECT_FALSE(manager->atk_button->interactable);
  EXPECT_FALSE(manager->hp_button->interactable);
  EXPECT_EQ(manager->soul_orbs, 321);
}

TEST_F(CheatCodesTest, TheEraseWordDeletesTheStoreFileAndReloadsOnlyWhenThereWasOne) {
  Start();
  // Nothing has been stored yet in this test, so the word is recognised and logged but finds no
  // file.
  Type("wipeoutnow");
  EXPECT_TRUE(Logged("Erased Data"));
  EXPECT_EQ(builds, 1);  // nothing to delete: no reload

  SaveManager::SetValue("soul_orbs", 5);
  SaveManager::SetValue("atk_lvl", 2);
  // The scene was not reloaded, so the same component must match the word a second time from its
  // first letter.
  Type("wipeoutnow");
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(files::FileExists(StoreFile()));
  Frames(1);
  // Without a store file the new manager starts from its defaults, not from the 5 and 2 stored
  // above.
  EXPECT_EQ(manager->soul_orbs, 16777215);
  EXPECT_EQ(manager->atk_lvl, 0);
}

}  // namespace
}  // namespace sw::test

// The screens of a run as each device alone uses them, and as they look in each language: the
// start screen with the staff and hat selection, the shop, a transcendence, the inventory strip
// with its popup, and the game-over screen with its board.
#include <gtest/gtest.h>

#include "leaderboard/lb_submit_run.h"
#include "leaderboard/leaderboard_settings.h"

#include "game/screen_fixture.h"
#include "items/encyclopedia_manager.h"
#include "items/item_popup.h"
#include "items/item_script.h"
#include "items/reroll_card.h"
#include "items/shop_manager.h"
#include "items/transcendence.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "progression/progresison_manager.h"
#include "progression/scoreboard.h"
#include "progression/scoreboard_manager.h"

namespace sw::test {
namespace {

using Core::Management::SaveManager;

class RunScreens : public ScreenTest {
 protected:
  void Pad(GamepadButton b) {
    Frame([b] { Devices::SetGamepadButton(b, true); });
    Frame([b] { Devices::SetGamepadButton(b, false); });
  }
  void UsePad() {
    Frame([] { Devices::ConnectGamepad(1); });
    Pad(GamepadButton::DpadUp);
    Pad(GamepadButton::DpadDown);
    ASSERT_TRUE(InputManager::IsGamepad());
  }
  std::vector<GameObject*> ShopCards() {
    std::vector<GameObject*> out;
    for (Transform* t : Ui("ShopPanel")->transform().children())
      if (t->gameObject()->CompareTag("ShopCard") && !t->gameObject()->isDestroying())
        out.push_back(t->gameObject());
    return out;
  }
  void Die() {
    mage()->KillSelf();
    Frames(2);
    ASSERT_TRUE(Ui("GameOver")->activeSelf());
  }
  void InLanguages(const std::string& picture) {
    for (const char* lang : {"en", "pt-BR", "es"}) {
      Localization::SelectLanguage(lang);
      Frames(1);
      ExpectTextsFit(picture + " " + lang);
    }
    Picture(picture);
  }
};

TEST_F(RunScreens, StartScreenEveryControlByDirectionsAndTheSelectionInSpanish) {
  Load();
  GameObject* play = Ui("StartScreen/Play");
  ASSERT_EQ(Selected(), play);
  EXPECT_EQ(Reachable(play->GetComponent<ui::Selectable>()), WidgetsOn(Ui("StartScreen")));
  // A locked staff shows its price; its buy button joins the walk.
  Press(Ui("StartScreen/StaffSelection/Next"));
  Press(Ui("StartScreen/HatSelection/Next"));
  Frames(1);
  EXPECT_TRUE(Ui("StartScreen/StaffSelection/Buy")->activeInHierarchy());
  EXPECT_EQ(Reachable(play->GetComponent<ui::Selectable>()), WidgetsOn(Ui("StartScreen")));
  InLanguages("start");
  // The staff and hat texts follow the language the options choose.
  Localization::SelectLanguage("es");
  mage()->ReselectStaff();
  mage()->ReselectHat();
  Frames(1);
  ExpectTextsFit("selection es");
  Picture("selection_es");
}

TEST_F(RunScreens, StartScreenArrowsGoToWhatLiesStraightAboveOrBelow) {
  Load();
  struct Step {
    const char* from;
    const char* key;
    const char* to;
  };
  const Step steps[] = {
      {"Play", "downArrow", "encyclopedia"},
      {"encyclopedia", "upArrow", "Play"},
      {"HowToPlay", "downArrow", "options"},
      {"options", "upArrow", "HowToPlay"},
      {"upgrades", "upArrow", "HowToPlay"},
      {"DailyRun", "downArrow", "leaderboard"},
      {"history", "upArrow", "DailyRun"},
      {"leaderboard", "rightArrow", "history"},
      {"HowToPlay", "rightArrow", "Play"},
      {"StaffSelection/Previous", "downArrow", "HowToPlay"},
      {"HatSelection/Next", "downArrow", "DailyRun"},
      {"Play", "upArrow", "StaffSelection/Next"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.from) + " " + step.key);
    ui::EventSystem::current()->SetSelectedGameObject(Ui(std::string("StartScreen/") + step.from));
    Frames(1);
    Key(step.key);
    GameObject* want = Ui(std::string("StartScreen/") + step.to);
    ASSERT_TRUE(want);
    EXPECT_EQ(Selected(), want) << (Selected() ? Selected()->name : "nothing");
  }
}

TEST_F(RunScreens, TheShopWithAGamepadAlone) {
  Load();
  UsePad();
  Pad(GamepadButton::South);  // the start control holds the focus
  ASSERT_EQ(waves().wave_number, 1);
  mage()->cards_plus = 6;
  // The cards take their texts as the shop fills them (no language can be chosen meanwhile).
  Localization::SelectLanguage("es");
  EndWave();
  std::vector<GameObject*> cards = ShopCards();
  ASSERT_EQ(cards.size(), 10u);  // nine cards and the reroll card
  ASSERT_TRUE(Selected());
  EXPECT_TRUE(Selected()->CompareTag("ShopCard"));
  std::set<ui::Selectable*> reached = Reachable(Selected()->GetComponent<ui::Selectable>());
  for (GameObject* c : cards)
    EXPECT_TRUE(reached.count(c->GetComponent<ui::Selectable>())) << c->name;
  ExpectTextsFit("shop");
  Picture("shop_es");
  // Right once, then the south button buys that card; the next wave starts.
  Pad(GamepadButton::DpadRight);
  auto* picked = Selected()->GetComponent<ItemScript>();
  ASSERT_TRUE(picked);
  Settle(Selected());
  Pad(GamepadButton::South);
  Frames(1);
  EXPECT_FALSE(ShopManager::OnScreen);
  // Play goes on with the next wave (under a transcendence's panel when the card brought one).
  EXPECT_EQ(waves().wave_number, 2);
  EXPECT_EQ(waves().state, "wave");
}

TEST_F(RunScreens, ATranscendenceAndTheInventoryWithItsPopup) {
  Load();
  StartRun();
  Localization::SelectLanguage("pt-BR");  // the panel and the popup take their texts when shown
  for (int wave = 0; wave < 3; ++wave) {
    EndWave();
    if (wave == 2) mage()->life_steal = 0.4f;  // the next purchase passes the vampire's mark
    Press(ShopCards().front());
    Frames(1);
  }
  ASSERT_TRUE(Transcendence::OnScreen);
  GameObject* panel = nullptr;
  for (Transcendence* t : scene().FindObjectsOfType<Transcendence>()) panel = t->gameObject();
  ASSERT_TRUE(panel);
  EXPECT_EQ(Selected(), panel->transform().Find("Continue")->gameObject());
  ExpectTextsFit("transcendence");
  Picture("transcendence_pt-BR");
  Key("enter");
  Frames(1);
  EXPECT_FALSE(Transcendence::OnScreen);

  // The owned items along the bottom; the pointer on one shows what it does.
  EndWave();
  GameObject* strip = Ui("Inventory");
  ASSERT_GE(strip->transform().childCount(), 3);
  GameObject* owned = strip->transform().GetChild(1)->gameObject();
  Vec2 at = ScreenCentre(owned);
  Frame([at] { Devices::MoveMouse(at); });
  Frames(1);
  ASSERT_TRUE(Ui("ItemPopup")->activeSelf());
  ExpectTextsFit("inventory popup");
  Picture("inventory_popup_pt-BR");
}

// A reroll costs soul orbs: the shop shows how many the player holds, and what one took.
TEST_F(RunScreens, TheShopShowsTheSoulOrbsARerollSpends) {
  Load();
  StartRun();
  auto* progression = gameplay::FindByName<ProgresisonManager>(&scene(), "ProgressionManager");
  progression->soul_orbs = 12;
  EndWave();
  GameObject* count = Ui("ShopPanel/SoulOrbs/Count");
  ASSERT_TRUE(count && count->activeInHierarchy());
  EXPECT_EQ(count->GetComponent<ui::Text>()->text, "12");
  GameObject* reroll = nullptr;
  for (GameObject* card : ShopCards())
    if (card->GetComponent<RerollCard>()) reroll = card;
  Press(reroll);
  Frames(1);
  EXPECT_EQ(progression->soul_orbs, 7);
  EXPECT_EQ(count->GetComponent<ui::Text>()->text, "7");
  ExpectTextsFit("shop after a reroll");
}

// Every card's texts, in every language, on a shop card, in the inventory popup and (for the
// transcendent ones) on the announcement panel.
TEST_F(RunScreens, EveryCardsTextsFitWhereTheyAreShown) {
  Load();
  StartRun();
  for (int wave = 0; wave < 2; ++wave) {
    EndWave();
    if (wave == 1) mage()->life_steal = 0.4f;
    Press(ShopCards().front());
  }
  ASSERT_TRUE(Transcendence::OnScreen);
  Transcendence* panel = scene().FindObjectOfType<Transcendence>();
  // The shop is closed: a copy of its card template stands in, above the strip.
  GameObject* copy = scene().Instantiate(scene().FindTemplate("ShopCard"), Ui("Inventory"));
  copy->GetComponent<ui::RectTransform>()->SetRect(0, -400, 292, 355);
  auto* shown = copy->GetComponent<ItemScript>();
  auto* popup = Ui("ItemPopup")->GetComponent<ItemPopup>();
  Ui("ItemPopup")->SetActive(true);
  const ItemGroup* all =
      Ui("EncyclopediaScreen/Encyclopedia")->GetComponent<EncyclopediaManager>()->_itemGroup;
  ASSERT_TRUE(all && all->Length() == 71);
  for (const char* lang : {"en", "pt-BR", "es"}) {
    Localization::SelectLanguage(lang);
    for (const Item* item : *all) {
      const std::string where = std::string(lang) + " item " + std::to_string(item->item_id);
      shown->SetCard(item);
      popup->SetItem(item);
      ExpectTextsFit(where + " on its card", copy);
      ExpectTextsFit(where + " in the popup", popup->gameObject());
      if (item->rarity < 3) continue;
      panel->title_name->font = "mono-bold";  // the widest of the title faces
      panel->title_name->text = panel->card_name->text = item->LocalizedName.GetLocalizedString();
      panel->card_description->text = item->LocalizedDescription.GetLocalizedString();
      ExpectTextsFit(where + " on its panel", panel->gameObject());
    }
  }
}

TEST_F(RunScreens, GameOverWithAGamepadAloneAndWithTheMouseAlone) {
  Load();
  UsePad();
  Pad(GamepadButton::South);
  Die();
  // No keys: the name stays empty, down reaches the confirm button, south confirms.
  Pad(GamepadButton::DpadDown);
  EXPECT_EQ(Selected()->name, "Confirm");
  Settle(Selected());
  Pad(GamepadButton::South);
  Frames(1);
  ASSERT_TRUE(Ui("GameOver/Scoreboard/Board")->activeSelf());
  EXPECT_EQ(Selected()->name, "Restart");
  Pad(GamepadButton::South);
  Frames(2);
  EXPECT_EQ(waves().wave_number, 0);
  EXPECT_TRUE(mage());

  // The mouse alone: the confirm and restart buttons take clicks.
  Frame([] { Devices::DisconnectGamepad(1); });
  Press(Ui("StartScreen/Play"));
  Die();
  Settle(Ui("GameOver/NameScreen/Confirm"));
  Click(Ui("GameOver/NameScreen/Confirm"));
  ASSERT_TRUE(Ui("GameOver/Scoreboard/Board")->activeSelf());
  Click(Ui("GameOver/Scoreboard/Board/Restart"));
  Frames(2);
  EXPECT_EQ(waves().wave_number, 0);
}

TEST_F(RunScreens, TheSouthButtonOfTheLastJumpNeitherSavesTheNameNorRestarts) {
  Load();
  UsePad();
  Pad(GamepadButton::South);
  Die();
  Pad(GamepadButton::South);  // the mage died mid-jump
  EXPECT_TRUE(Ui("GameOver/NameScreen")->activeSelf());
  EXPECT_FALSE(Ui("GameOver/Scoreboard/Board")->activeSelf());
  Settle(Selected());
  Pad(GamepadButton::South);
  Frames(1);
  EXPECT_TRUE(Ui("GameOver/Scoreboard/Board")->activeSelf());
}

TEST_F(RunScreens, ATouchScreenAlone) {
  auto tap = [this](GameObject* g) {
    ASSERT_TRUE(g);
    Vec2 at = ScreenCentre(g);
    Frame([at] { Devices::TouchDown(7, at); });
    Frame([at] { Devices::TouchUp(7, at); });
    Frames(1);
  };
  Load();
  tap(Ui("StartScreen/upgrades"));
  ASSERT_TRUE(Ui("UpgradesScreen")->activeSelf());
  tap(Ui("UpgradesScreen/Back"));
  ASSERT_TRUE(Ui("StartScreen")->activeSelf());
  tap(Ui("StartScreen/Play"));
  ASSERT_EQ(waves().wave_number, 1);
  Die();
  // The name is asked with the system's text input on (a phone's on-screen keyboard comes up),
  // and a touch on the field keeps it there.
  EXPECT_TRUE(ui::TextInput::active());
  tap(Ui("GameOver/NameScreen/NameField"));
  EXPECT_TRUE(ui::TextInput::active());
  Frame([] { Devices::AddText("Zoë"); });
  Settle(Ui("GameOver/NameScreen/Confirm"));
  tap(Ui("GameOver/NameScreen/Confirm"));
  ASSERT_TRUE(Ui("GameOver/Scoreboard/Board")->activeSelf());
  EXPECT_EQ(Ui("GameOver/Scoreboard/Board/Row 1")->GetComponent<ui::Text>()->text, "1. Zoë......1");
  tap(Ui("GameOver/Scoreboard/Board/Restart"));
  Frames(1);
  EXPECT_EQ(waves().wave_number, 0);
}

TEST_F(RunScreens, GameOverBoardInEveryLanguage) {
  const char* names[] = {"Morgana", "Álvaro", "Joãozinho", "Mercedes", "Zé"};
  for (int i = 0; i < 5; ++i)
    SaveManager::SetValue("score_" + std::to_string(i),
                          std::to_string(40 - 7 * i) + ";" + names[i]);
  Scoreboards::ScoreboardManager::Init();
  Load();
  waves().SetWave(11);
  StartRun();
  Die();
  InLanguages("game_over_name");
  Frame([] { Devices::AddText("Wanderer"); });
  Key("enter");
  ASSERT_TRUE(Ui("GameOver/Scoreboard/Board")->activeSelf());
  InLanguages("game_over_board");
}

// A day's run, named, is asked to go to the web board (a plain run is not), and the line under
// the wave says where it stands, in every language.
TEST_F(RunScreens, TheDaysRunIsHandedInOnceNamedAndTheScreenSaysWhereItStands) {
  LeaderboardSettings settings;
  settings.url = "http://127.0.0.1:9";
  LeaderboardSettings::SetCurrent(settings);
  TakeDailyRunSendRequest();
  Load();
  StartRun();
  Die();
  Frame([] { Devices::AddText("Plain"); });
  Key("enter");
  EXPECT_FALSE(TakeDailyRunSendRequest()) << "a plain run stays on this device";
  ASSERT_TRUE(Ui("GameOver/Scoreboard/Board")->activeSelf());
  Settle(Ui("GameOver/Scoreboard/Board/Restart"));
  Click(Ui("GameOver/Scoreboard/Board/Restart"));
  Frames(2);
  ASSERT_TRUE(mage());

  Press(Ui("StartScreen/DailyRun"));
  Die();
  Frame([] { Devices::AddText("Wanderer"); });
  Key("enter");
  EXPECT_EQ(TakeDailyRunSendRequest(), "Wanderer");
  ui::Text* line = Ui("GameOver/DailyRunStatus")->GetComponent<ui::Text>();
  const std::pair<DailyRunStatus, std::string> shown[] = {
      {{DailyRunStatus::State::Sending, 0, ""}, "Sending the day's run..."},
      {{DailyRunStatus::State::Kept, 0, ""},
       "The board is out of reach: the day's run is kept and sent later."},
      {{DailyRunStatus::State::Checking, 0, ""}, "The day's run is being checked..."},
      {{DailyRunStatus::State::Verified, 45, ""}, "Verified at wave 45: on today's board."},
      {{DailyRunStatus::State::Refused, 0, "it claims wave 50; its replay reached wave 45"},
       "The day's run was refused: it claims wave 50; its replay reached wave 45"},
  };
  for (const auto& [status, text] : shown) {
    SetDailyRunStatus(status);
    Frames(1);
    EXPECT_EQ(line->text, text);
  }
  InLanguages("game_over_daily_run_refused");
  LeaderboardSettings::SetCurrent({});
  SetDailyRunStatus({});
}

}  // namespace
}  // namespace sw::test

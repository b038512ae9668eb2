#include <gtest/gtest.h>

#include "game/screen_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace sw::test {
namespace {

using Core::Management::SaveManager;

class OptionsScreen : public ScreenTest {
 protected:
  GameObject* Window() { return Ui("OptionsScreen"); }
  GameObject* Part(const std::string& path) { return Ui("OptionsScreen/Panel/" + path); }
  std::string TextOf(GameObject* g) { return g->GetComponentInChildren<ui::Text>(true)->text; }
  void Pad(GamepadButton b) {
    Frame([b] { Devices::SetGamepadButton(b, true); });
    Frame([b] { Devices::SetGamepadButton(b, false); });
  }
  /// Picks a language in the drop-down, as the player would.
  void Choose(ui::Dropdown* d, const std::string& code) {
    const auto& all = Localization::Languages();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].code == code) d->SetValue(static_cast<int>(i));
    ASSERT_EQ(Localization::SelectedLanguage().code, code);
  }
  void OpenFromStart() {
    Press(Ui("StartScreen/options"));
    ASSERT_TRUE(Window()->activeSelf());
    Frames(10);  // Back listens a moment after the window is shown
  }
};

TEST_F(OptionsScreen, FromTheStartScreenVolumesApplyAtOnceAndAreStoredOnClosing) {
  Load();
  OpenFromStart();
  EXPECT_FALSE(Ui("StartScreen")->activeSelf());
  EXPECT_TRUE(Part("Close")->activeSelf());
  EXPECT_FALSE(Part("GiveUp")->activeSelf());
  EXPECT_EQ(Selected(), Part("sfx_volume"));
  EXPECT_EQ(Reachable(Part("sfx_volume")->GetComponent<ui::Selectable>()), WidgetsOn(Window()));
  // The seven settings of the first page, its two tabs, the close tab and the controls button.
  EXPECT_EQ(WidgetsOn(Window()).size(), 11u);

  // The sound changes while the slider moves; nothing is stored yet.
  Key("leftArrow");
  Key("leftArrow");
  const float sfx = Part("sfx_volume")->GetComponent<ui::Slider>()->value();
  EXPECT_NEAR(sfx, 0.8f, 1e-4);
  EXPECT_NEAR(Find("SFX")->GetComponent<AudioSource>()->volume, sfx, 1e-4);
  EXPECT_NEAR(Find("Ambient")->GetComponent<AudioSource>()->volume, sfx, 1e-4);
  EXPECT_EQ(SaveManager::GetValue("sfx_volume", -1.0f), -1.0f);

  Key("escape");
  EXPECT_FALSE(Window()->activeSelf());
  EXPECT_TRUE(Ui("StartScreen")->activeSelf());
  EXPECT_EQ(Selected()->name, "options");
  EXPECT_NEAR(SaveManager::GetValue("sfx_volume", -1.0f), sfx, 1e-4);
  EXPECT_EQ(SaveManager::GetValue("particles_enabled", false), true);
}

TEST_F(OptionsScreen, ChoosingALanguageRelabelsEveryText) {
  Load();
  OpenFromStart();
  // Down to the language, open its list, one down to Portuguese, confirm.
  Key("downArrow");
  Key("downArrow");
  EXPECT_EQ(Selected(), Part("language"));
  Key("enter");
  Key("downArrow");
  Key("enter");
  EXPECT_EQ(Localization::SelectedLanguage().code, "pt-BR");
  EXPECT_EQ(Selected(), Part("language"));
  EXPECT_EQ(Part("Title")->GetComponent<ui::Text>()->text, "Opções");
  EXPECT_EQ(Part("Label_music_volume")->GetComponent<ui::Text>()->text, "Música");
  EXPECT_EQ(TextOf(Part("cursor")), "Branco");
  EXPECT_EQ(SaveManager::GetValue("language", -1), 1);
  // Screens hidden meanwhile show the new language when they come back.
  Key("escape");
  EXPECT_EQ(TextOf(Ui("StartScreen/Play")), "Jogar");
  Press(Ui("StartScreen/upgrades"));
  EXPECT_EQ(TextOf(Ui("UpgradesScreen/Back")), "Voltar");
}

TEST_F(OptionsScreen, DuringARunItOpensWithThePauseAndGivesUpOnlyWhenAsked) {
  Load();
  StartRun();
  Frames(10);
  Key("escape");
  ASSERT_TRUE(waves().paused);
  ASSERT_TRUE(Window()->activeSelf());
  EXPECT_FALSE(Part("Close")->activeSelf());
  EXPECT_TRUE(Part("GiveUp")->activeSelf());
  // The pause panel, the give-up button and the rows form one walk.
  GameObject* resume = Ui("PauseScreen/Panel/Resume");
  std::set<ui::Selectable*> all = WidgetsOn(Window());
  for (ui::Selectable* s : WidgetsOn(Ui("PauseScreen"))) all.insert(s);
  EXPECT_EQ(Reachable(resume->GetComponent<ui::Selectable>()), all);
  EXPECT_EQ(Part("sfx_volume")->GetComponent<ui::Selectable>()->FindSelectableOnUp(),
            Part("GiveUp")->GetComponent<ui::Selectable>());

  // No keeps the run; the focus goes back to the button that asked.
  Press(Part("GiveUp"));
  GameObject* question = Ui("OptionsScreen/Question");
  ASSERT_TRUE(question->activeSelf());
  EXPECT_EQ(Selected()->name, "No");
  Key("enter");
  EXPECT_FALSE(question->activeSelf());
  EXPECT_EQ(Selected(), Part("GiveUp"));
  EXPECT_TRUE(mage());
  // Yes ends it: the game-over screen comes, the options go.
  Press(Part("GiveUp"));
  Key("leftArrow");
  Key("enter");
  Frames(2);
  EXPECT_FALSE(mage());
  EXPECT_FALSE(Window()->activeSelf());
  EXPECT_TRUE(Ui("GameOver")->activeSelf());
}

TEST_F(OptionsScreen, EscapeAndTheEastButtonResumeThePausedRun) {
  Load();
  StartRun();
  Frames(10);
  for (int round = 0; round < 2; ++round) {
    Key("escape");
    ASSERT_TRUE(waves().paused);
    Frames(10);
    Key("escape");
    EXPECT_FALSE(waves().paused) << round;
    EXPECT_FALSE(Window()->activeSelf());
    Frames(10);
    EXPECT_FALSE(waves().paused) << "a resumed run stays resumed";
  }
  Frame([] { Devices::ConnectGamepad(1); });
  Pad(GamepadButton::Start);
  ASSERT_TRUE(waves().paused);
  Frames(10);
  Pad(GamepadButton::East);
  EXPECT_FALSE(waves().paused);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Window()->activeSelf());
}

TEST_F(OptionsScreen, AGamepadAloneSetsAndChoosesAndBackClosesAListFirst) {
  Load();
  Frame([] { Devices::ConnectGamepad(1); });
  Pad(GamepadButton::DpadDown);  // from the start control to the encyclopedia below it
  Pad(GamepadButton::DpadLeft);  // and over to the options button
  ASSERT_EQ(Selected()->name, "options");
  Pad(GamepadButton::South);
  ASSERT_TRUE(Window()->activeSelf());
  Pad(GamepadButton::DpadLeft);
  EXPECT_NEAR(Part("sfx_volume")->GetComponent<ui::Slider>()->value(), 0.9f, 1e-4);
  Pad(GamepadButton::DpadDown);
  Pad(GamepadButton::DpadDown);
  auto* language = Part("language")->GetComponent<ui::Dropdown>();
  Pad(GamepadButton::South);
  ASSERT_TRUE(language->IsExpanded());
  Pad(GamepadButton::DpadDown);
  Pad(GamepadButton::South);
  EXPECT_FALSE(language->IsExpanded());
  EXPECT_EQ(Localization::SelectedLanguage().code, "pt-BR");
  // East closes an open list and leaves the window; pressed again, it closes the window.
  Pad(GamepadButton::South);
  ASSERT_TRUE(language->IsExpanded());
  Frames(10);
  Pad(GamepadButton::East);
  EXPECT_FALSE(language->IsExpanded());
  EXPECT_TRUE(Window()->activeSelf());
  EXPECT_EQ(Selected(), Part("language"));
  Pad(GamepadButton::East);
  EXPECT_FALSE(Window()->activeSelf());
  EXPECT_EQ(Selected()->name, "options");
}

TEST_F(OptionsScreen, TheMouseAloneDragsClicksAndPicks) {
  Load();
  Click(Ui("StartScreen/options"));
  ASSERT_TRUE(Window()->activeSelf());
  // The music slider dragged from its handle to its left end.
  Rect track = Part("music_volume")->GetComponent<ui::RectTransform>()->ScreenRect();
  Vec2 from = ScreenCentre(Part("music_volume/Handle"));
  Vec2 to{track.x - 20, from.y};
  Frame([from] { Devices::MoveMouse(from); });
  Frame([] { Devices::SetMouseButton(MouseButton::Left, true); });
  Frame([to] { Devices::MoveMouse(to); });
  Frame([] { Devices::SetMouseButton(MouseButton::Left, false); });
  EXPECT_EQ(Part("music_volume")->GetComponent<ui::Slider>()->value(), 0);
  EXPECT_EQ(Find("Music")->GetComponent<AudioSource>()->volume, 0);
  // Particles off with a click; a resolution picked from the open list.
  Click(Part("particles"));
  EXPECT_FALSE(Core::Options::ParticlesActivated);
  auto* resolution = Part("resolution")->GetComponent<ui::Dropdown>();
  Click(Part("resolution"));
  ASSERT_TRUE(resolution->IsExpanded());
  Click(resolution->list()->transform().Find("Panel/Item 2")->gameObject());
  EXPECT_EQ(resolution->value(), 2);
  EXPECT_EQ(SaveManager::GetValue("screen_resolution", -1), 2);
  Click(Part("Close"));
  EXPECT_FALSE(Window()->activeSelf());
  EXPECT_TRUE(Ui("StartScreen")->activeSelf());
  EXPECT_EQ(SaveManager::GetValue("music_volume", -1.0f), 0);
}

TEST_F(OptionsScreen, FitsInEveryLanguage) {
  Load();
  OpenFromStart();
  auto* language = Part("language")->GetComponent<ui::Dropdown>();
  for (const char* lang : {"en", "pt-BR", "es"}) {
    Choose(language, lang);
    Frames(1);
    ExpectTextsFit(lang);
    Picture(std::string("options_") + lang);
  }
  Key("escape");
  Press(Ui("StartScreen/Play"));
  Frames(10);
  Key("escape");
  Frames(2);
  ASSERT_TRUE(waves().paused);
  ASSERT_TRUE(Window()->activeSelf());
  ExpectTextsFit("paused");
  Picture("pause_es");
  Press(Part("GiveUp"));
  ExpectTextsFit("give-up question");
  Picture("give_up_es");
}

}  // namespace
}  // namespace sw::test

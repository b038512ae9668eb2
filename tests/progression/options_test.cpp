// The options screen: what it loads and applies at creation, what it stores and when, values
// out of range, and the give-up link during a run.
#include "game/options.h"

#include <gtest/gtest.h>

#include <array>

#include "effects/particle_activator.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "progression_fixture.h"

namespace sw::test {
namespace {

// The window as the options reach it: the screen hooks a program sets.
struct FakeScreen {
  bool full = false;
  // Index last given to the set_resolution hook, or -1 until it has been called.
  int resolution = -1;
  /// The window's size; by default that of the resolution applied last.
  std::array<int, 2> size{0, 0};
  // Counts calls of the set_resolution hook installed in SetUp. A change of mode alone through
  // set_fullscreen is not counted, so a test can prove that size and mode were applied in a single
  // switch.
  int switches = 0;
  bool fullscreen() const { return full; }
  void SetFullscreen(bool f) { full = f; }
};

// The screen hooks are static and capture nothing, so the window they act on is the static
// screen_. That also lets the table of bad values, built before any fixture object exists, reach
// it from its lambdas. Tests put stored values and extra hooks in place first and then call Start,
// since the options read them while loading.
class OptionsTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    // A static outlives the test, so the previous test's window is wiped before the hooks can
    // report it.
    screen_ = FakeScreen{};
    // The index goes into kResolutions without a range check, so the options must have replaced a
    // bad stored index before calling this. The ResolutionNinetyNine case relies on it.
    Core::Options::screen.set_resolution = [](int index, bool full) {
      screen_.resolution = index;
      screen_.full = full;
      screen_.size = Core::Options::kResolutions[static_cast<size_t>(index)];
      ++screen_.switches;
      return true;
    };
    Core::Options::screen.fullscreen = [] { return screen_.full; };
    Core::Options::screen.set_fullscreen = [](bool full) { screen_.full = full; };
  }
  void TearDown() override {
    // Also takes away the size hook and session_fullscreen, which single tests set, so they do not
    // reach the next test.
    Core::Options::screen = {};
    ProgressionTest::TearDown();
  }

 public:
  /// The screen, in a window to begin with.
  static FakeScreen* Screen() {
    // Each call puts the window back to windowed, so take the pointer once and keep it; a second
    // call in mid-test would wipe the mode being checked.
    screen_.full = false;
    return &screen_;
  }

 protected:
  template <class W>
  W* Widget(Scene& s, const std::string& name, GameObject* parent) {
    GameObject* g = s.CreateObject(name, parent);
    g->AddComponent<ui::RectTransform>();
    g->AddComponent<ui::Image>();
    return g->AddComponent<W>();
  }
  AudioSource* Source(Scene& s, const std::string& name) {
    return s.CreateObject(name)->AddComponent<AudioSource>();
  }

  /// The screen with its controls wired to its operations, as the game scene wires them; every
  /// change operation that runs is counted.
  void Build(Scene& s) {
    GameObject* g = s.CreateObject("Options", canvas);
    options = g->AddComponent<Core::Options>();
    options->close_tab = Widget<ui::Button>(s, "Close", g);
    options->give_up = Widget<ui::Button>(s, "Give up", g);
    options->sfx_volume = Widget<ui::Slider>(s, "Sfx", g);
    options->music_volume = Widget<ui::Slider>(s, "Music", g);
    options->sfx_source = Source(s, "SFX");
    options->ambient_source = Source(s, "Ambient");
    options->steps_source = Source(s, "Steps");
    options->shop_source = Source(s, "Shop");
    options->music_source = Source(s, "Music source");
    auto* res = Widget<ui::Dropdown>(s, "Resolution", g);
    // The order of the entries is the resolution index: entry 3 is 1280 x 720.
    res->AddOptions({"1920 x 1080", "1600 x 900", "1366 x 768", "1280 x 720"});
    GameObject* caption = s.CreateObject("Caption", res->gameObject());
    caption->AddComponent<ui::RectTransform>();
    res->captionText = caption->AddComponent<ui::Text>();
    options->resolution_dropdown = res;
    // Gets no entries here, because the options fill it from the installed languages when they
    // load.
    options->language_dropdown = Widget<ui::Dropdown>(s, "Language", g);
    auto* cursor = Widget<ui::Dropdown>(s, "Cursor", g);
    cursor->AddOptions({"White", "Green", "Yellow", "Cyan"});
    options->cursor_dropdown = cursor;
    options->full_screen = Widget<ui::Toggle>(s, "Full screen", g);
    options->particles = Widget<ui::Toggle>(s, "Particles", g);

    // The generic parameters let one lambda serve sliders, dropdowns and toggles alike. Only this
    // counter is attached here, so a test that stands for a click sets the control without
    // notifying and then calls the operation itself. Loading must leave the count at 0, which
    // shows that settings are restored silently.
    auto count = [this](auto&&...) { ++changes_run; };
    options->sfx_volume->onValueChanged.AddCallback(count);
    options->music_volume->onValueChanged.AddCallback(count);
    res->onValueChanged.AddCallback(count);
    cursor->onValueChanged.AddCallback(count);
    options->language_dropdown->onValueChanged.AddCallback(count);
    options->full_screen->onValueChanged.AddCallback(count);
    options->particles->onValueChanged.AddCallback(count);

    effect = s.CreateObject("Sparks");
    // Exists before the options load, so it shows what they do to effects that are already in the
    // scene.
    effect->AddComponent<ParticleActivator>();
  }
  void Start() {
    Load([this](Scene& s) { Build(s); });
    Frames(1);
  }
  void Show() {
    options->gameObject()->SetActive(true);
    Frames(1);
  }

 public:
  /// The screen's state now.
  static inline FakeScreen screen_;

 protected:
  // Owned by the scene and set by Build, so it is null until Start or Load has run.
  Core::Options* options = nullptr;
  GameObject* effect = nullptr;
  int changes_run = 0;
};

TEST_F(OptionsTest, AnEmptyStoreGivesTheDefaultsAndStoresNothing) {
  // Spanish has index 2. With no language stored, loading must keep this choice, so the dropdown
  // shows 2; falling back to index 0 would fail here.
  Localization::SelectLanguage("es");  // the service's choice at start
  // Begins windowed, so the full screen expected below can only come from the default.
  FakeScreen* video = Screen();
  Start();
  // Build never switches the object off: the options hide themselves while loading, which is why
  // tests that need them open call Show.
  EXPECT_FALSE(options->gameObject()->activeSelf());
  // Stops the test on a mismatch, since the next line indexes the list.
  ASSERT_EQ(options->language_dropdown->options.size(), 3u);
  EXPECT_EQ(options->language_dropdown->options[1].text, Localization::Languages()[1].name);
  EXPECT_EQ(options->language_dropdown->value(), 2);
  EXPECT_EQ(Localization::SelectedLanguage().code, "es");
  EXPECT_EQ(options->sfx_volume->value(), 1);
  EXPECT_EQ(options->music_volume->value(), 1);
  EXPECT_EQ(options->music_source->volume, 1);
  EXPECT_EQ(options->resolution_dropdown->value(), 0);
  EXPECT_TRUE(options->full_screen->isOn);
  EXPECT_TRUE(video->fullscreen());
  EXPECT_EQ(options->cursor_dropdown->value(), 0);
  EXPECT_TRUE(options->particles->isOn);
  EXPECT_TRUE(Core::Options::ParticlesActivated);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_EQ(changes_run, 0);
  EXPECT_FALSE(files::FileExists(StoreFile()));
}

TEST_F(OptionsTest, StoredSettingsAreAppliedWithoutRunningTheControls) {
  // Each stored value differs from its default (volumes 1, cursor 0, full screen on, particles
  // on), so a setting that was not applied would show.
  SaveManager::SetValue("language", 1);
  SaveManager::SetValue("sfx_volume", 0.25f);
  SaveManager::SetValue("music_volume", 0.5f);
  SaveManager::SetValue("screen_resolution", 2);
  SaveManager::SetValue("fullscreen", false);
  SaveManager::SetValue("mouse_color", 3);
  SaveManager::SetValue("particles_enabled", false);
  FakeScreen* video = Screen();
  // The opposite of the stored mode, so loading has to change it.
  video->SetFullscreen(true);
  Start();
  EXPECT_EQ(changes_run, 0);
  EXPECT_EQ(Localization::SelectedIndex(), 1);
  EXPECT_EQ(options->language_dropdown->value(), 1);
  EXPECT_EQ(options->sfx_source->volume, 0.25f);
  EXPECT_EQ(options->ambient_source->volume, 0.25f);
  EXPECT_EQ(options->steps_source->volume, 0.25f);
  EXPECT_EQ(options->music_source->volume, 0.5f);
  // The shop's source follows the music volume, not the effects volume.
  EXPECT_EQ(options->shop_source->volume, 0.5f);
  EXPECT_EQ(options->resolution_dropdown->value(), 2);
  EXPECT_FALSE(video->fullscreen());
  EXPECT_EQ(options->cursor_dropdown->value(), 3);
  EXPECT_FALSE(Core::Options::ParticlesActivated);
  EXPECT_FALSE(effect->activeSelf());
}

struct BadValue {
  const char* name;
  std::function<void()> store;
  std::function<void(Core::Options&)> check;
};

class OptionsBadValueTest : public OptionsTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(OptionsBadValueTest, AStoredValueOutOfRangeGivesTheDefault) {
  GetParam().store();
  Start();
  GetParam().check(*options);
  EXPECT_EQ(changes_run, 0);
}

// The stores sit in lambdas because the table is built at program start, while the save state is
// reset in each SetUp. GoogleTest runs one test for each row.
const BadValue kBadValues[] = {
    BadValue{"VolumeOfSeven", [] { SaveManager::SetValue("sfx_volume", 7.0f); },
             [](Core::Options& o) {
               // 7.0 cut to the top of the range would also give 1, so this row cannot tell the
               // two apart. The next one does: -0.5 gives 1, where cutting would give 0.
               EXPECT_EQ(o.sfx_volume->value(), 1);
               EXPECT_EQ(o.sfx_source->volume, 1);
             }},
    BadValue{"NegativeVolume", [] { SaveManager::SetValue("music_volume", -0.5f); },
             [](Core::Options& o) { EXPECT_EQ(o.music_source->volume, 1); }},
    BadValue{"VolumeThatIsText", [] { SaveManager::SetValue("sfx_volume", std::string("loud")); },
             [](Core::Options& o) { EXPECT_EQ(o.sfx_volume->value(), 1); }},
    BadValue{"ResolutionNinetyNine",
             [] {
               OptionsTest::Screen()->SetFullscreen(true);
               SaveManager::SetValue("screen_resolution", 99);
               SaveManager::SetValue("fullscreen", false);
             },
             [](Core::Options& o) {
               // The default size is applied, with the stored window mode.
               EXPECT_EQ(o.resolution_dropdown->value(), 0);
               // Reads screen_ directly, because Screen() would itself set the window to windowed
               // and the check could not fail.
               EXPECT_FALSE(OptionsTest::screen_.fullscreen());
               EXPECT_EQ(SaveManager::GetValue("screen_resolution", 0), 99);  // still stored
             }},
    BadValue{"CursorTwelve", [] { SaveManager::SetValue("mouse_color", 12); },
             [](Core::Options& o) { EXPECT_EQ(o.cursor_dropdown->value(), 0); }},
    BadValue{"LanguageNotOffered", [] { SaveManager::SetValue("language", 57); },
             [](Core::Options& o) {
               EXPECT_EQ(Localization::SelectedIndex(), 0);
               EXPECT_EQ(o.language_dropdown->value(), 0);
             }},
    BadValue{"FullScreenThatIsANumber", [] { SaveManager::SetValue("fullscreen", 3); },
             [](Core::Options& o) { EXPECT_TRUE(o.full_screen->isOn); }}};

// GoogleTest appends this to the test's name, so a row's name must be unique and hold only
// letters, digits and underscores.
std::string NameOf(const ::testing::TestParamInfo<BadValue>& case_info) {
  return case_info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Store, OptionsBadValueTest, ::testing::ValuesIn(kBadValues), NameOf);

TEST_F(OptionsTest, VolumesFollowTheSlidersAtOnceButAreStoredOnlyBySaving) {
  Start();
  Show();
  options->sfx_volume->SetValue(0.3f);
  options->music_volume->SetValue(0.6f);
  Frames(1);
  EXPECT_EQ(options->sfx_source->volume, 0.3f);
  EXPECT_EQ(options->steps_source->volume, 0.3f);
  EXPECT_EQ(options->music_source->volume, 0.6f);
  // -1 is no valid volume, so getting the fallback back proves that the key was not stored.
  EXPECT_EQ(SaveManager::GetValue("sfx_volume", -1.0f), -1.0f);
  // Writes all the settings, not just the two that were changed; the language, resolution and
  // cursor are stored with the 0 they show.
  options->SaveOptions();
  EXPECT_EQ(SaveManager::GetValue("sfx_volume", -1.0f), 0.3f);
  EXPECT_EQ(SaveManager::GetValue("music_volume", -1.0f), 0.6f);
  EXPECT_EQ(SaveManager::GetValue("language", -1), 0);
  EXPECT_EQ(SaveManager::GetValue("screen_resolution", -1), 0);
  EXPECT_EQ(SaveManager::GetValue("mouse_color", -1), 0);
  // The fallback is the opposite of the expected value, so a key that is not stored fails the
  // check.
  EXPECT_TRUE(SaveManager::GetValue("fullscreen", false));
  EXPECT_TRUE(SaveManager::GetValue("particles_enabled", false));
}

TEST_F(OptionsTest, FullScreenFlipsTheScreenWhileTheToggleIsWhatIsStored) {
  FakeScreen* video = Screen();
  Start();
  ASSERT_TRUE(video->fullscreen());
  // The toggle is left alone on purpose. ToggleFullScreen inverts the screen's own mode, true to
  // false, but stores what the toggle shows, still true; a second call brings the screen back.
  options->ToggleFullScreen();
  EXPECT_FALSE(video->fullscreen());
  EXPECT_TRUE(options->full_screen->isOn);
  EXPECT_TRUE(SaveManager::GetValue("fullscreen", false));
  options->ToggleFullScreen();
  EXPECT_TRUE(video->fullscreen());

  // GetResolution applies the dropdown's index together with the toggle's mode. With 3 and off,
  // the screen leaves full screen and 3 is stored at once, without SaveOptions.
  options->full_screen->SetIsOnWithoutNotify(false);
  options->resolution_dropdown->SetValueWithoutNotify(3);
  options->GetResolution();
  EXPECT_FALSE(video->fullscreen());
  EXPECT_EQ(SaveManager::GetValue("screen_resolution", -1), 3);
}

// Started with --windowed over a store that says full screen, in a window the desktop made
// 1280 x 720: the options show that window, and the store keeps the player's choice.
TEST_F(OptionsTest, TheControlsShowTheWindowAsItIsAndTheCommandLineIsNoChoice) {
  SaveManager::SetValue("fullscreen", true);
  SaveManager::SetValue("screen_resolution", 0);
  FakeScreen* video = Screen();
  video->resolution = 3;
  video->size = {1280, 720};
  // The replacement leaves the size alone. The hook from SetUp would set it to that of the stored
  // index 0, and the dropdown could then not show the window's real size.
  Core::Options::screen.set_resolution = [](int, bool full) {  // already so: nothing changes
    screen_.full = full;
    return true;
  };
  Core::Options::screen.size = [] { return screen_.size; };
  // The mode given for this session wins over the stored one: full screen is stored, yet the
  // window stays windowed.
  Core::Options::screen.session_fullscreen = false;
  Start();
  EXPECT_FALSE(video->fullscreen());
  EXPECT_FALSE(options->full_screen->isOn);
  // Found by comparing sizes, since 1280 x 720 is entry 3, while the store says 0.
  EXPECT_EQ(options->resolution_dropdown->value(), 3);
  EXPECT_EQ(changes_run, 0);
  // Saving for another reason keeps the stored mode and size.
  options->sfx_volume->SetValueWithoutNotify(0.5f);
  // The toggle shows off and the dropdown 3, but neither was changed by the player, so the stored
  // true and 0 must survive the save.
  options->SaveOptions();
  EXPECT_TRUE(SaveManager::GetValue("fullscreen", false));
  EXPECT_EQ(SaveManager::GetValue("screen_resolution", -1), 0);
  // A window sized by hand shows its own size, on showing the screen.
  video->size = {1700, 900};
  Show();
  // 1700 by 900 matches no entry, so the index falls to 0 and only the caption tells the real
  // size. It is read again when the options are shown, not just at loading.
  EXPECT_EQ(options->resolution_dropdown->value(), 0);
  EXPECT_EQ(options->resolution_dropdown->captionText->text, "1700 × 900");
  // The player's own changes are stored.
  options->full_screen->SetIsOnWithoutNotify(true);  // the click, whose listener flips the screen
  // Here the toggle and the screen agree: the screen goes from windowed to full and the toggle's
  // true is stored. The next pair of calls does the reverse.
  options->ToggleFullScreen();
  EXPECT_TRUE(video->fullscreen());
  EXPECT_TRUE(SaveManager::GetValue("fullscreen", false));
  options->full_screen->SetIsOnWithoutNotify(false);
  options->ToggleFullScreen();
  EXPECT_FALSE(SaveManager::GetValue("fullscreen", true));
  options->full_screen->SetIsOnWithoutNotify(true);
  options->ToggleFullScreen();
  // The next run's load keeps what the player chose, not the command line's mode.
  options->LoadOptions();
  // session_fullscreen was false at the start, yet this load gives full screen: once the player
  // has changed the mode, the stored choice counts again.
  EXPECT_TRUE(video->fullscreen());
  EXPECT_TRUE(options->full_screen->isOn);
}

TEST_F(OptionsTest, WithoutACommandLineModeTheStoredOneIsAppliedAndShown) {
  SaveManager::SetValue("fullscreen", false);
  SaveManager::SetValue("screen_resolution", 1);
  FakeScreen* video = Screen();
  video->SetFullscreen(true);
  Core::Options::screen.size = [] { return screen_.size; };
  Start();
  EXPECT_FALSE(video->fullscreen());
  EXPECT_EQ(video->resolution, 1);
  EXPECT_FALSE(options->full_screen->isOn);
  EXPECT_EQ(options->resolution_dropdown->value(), 1);
  // Size and mode go through one set_resolution call, so the window does not change twice.
  EXPECT_EQ(video->switches, 1);
}

TEST_F(OptionsTest, ParticlesSwitchedOffHideOnlyEffectsMadeAfterwards) {
  Start();
  options->particles->SetIsOnWithoutNotify(false);  // the click, whose listener is SetParticles
  // Sets the flag and stores it at once, but does not go through the effects already shown.
  options->SetParticles(false);
  EXPECT_FALSE(Core::Options::ParticlesActivated);
  EXPECT_FALSE(SaveManager::GetValue("particles_enabled", true));
  EXPECT_TRUE(effect->activeSelf());
  GameObject* later = scene().CreateObject("Later sparks");
  // The component hides its object as soon as it is added while the flag is off.
  later->AddComponent<ParticleActivator>();
  EXPECT_FALSE(later->activeSelf());
  options->LoadOptions();  // the next load tells the shown ones
  EXPECT_FALSE(effect->activeSelf());
}

TEST_F(OptionsTest, DuringARunTheGiveUpButtonSitsAboveTheVolume) {
  GameObject* holder = nullptr;
  // WaveManager sits on an inactive object and is put into Instance by hand, because the test
  // needs nothing of it but wave_number. It is added after loading, so the options load with no
  // wave manager.
  Load([&](Scene& s) {
    Build(s);
    holder = s.CreateObject("WaveManager");
    holder->SetActive(false);
  });
  Frames(1);
  auto* waves = holder->AddComponent<WaveManager>();
  WaveManager::Instance = waves;

  Show();  // wave 0: before the first wave
  EXPECT_TRUE(options->close_tab->gameObject()->activeSelf());
  EXPECT_FALSE(options->sfx_volume->navigation.selectOnUp);
  EXPECT_EQ(events->currentSelectedGameObject(), options->sfx_volume->gameObject());

  // The layout is chosen when the options are shown, so they are closed and opened again for the
  // new wave number to count.
  options->gameObject()->SetActive(false);
  waves->wave_number = 3;
  Show();
  EXPECT_FALSE(options->close_tab->gameObject()->activeSelf());
  // The link must lead both ways, or a player moving without a mouse could reach the button and
  // not get back.
  EXPECT_EQ(options->sfx_volume->navigation.selectOnUp.get(), options->give_up.get());
  EXPECT_EQ(options->give_up->navigation.selectOnDown.get(), options->sfx_volume.get());
}

TEST_F(OptionsTest, ChoosingALanguageSelectsAndStoresIt) {
  Start();
  // Despite its name this sets the language: it selects the index and stores it without
  // SaveOptions.
  options->GetLanguage(2);
  EXPECT_EQ(Localization::SelectedLanguage().code, "es");
  EXPECT_EQ(SaveManager::GetValue("language", -1), 2);
}

}  // namespace
}  // namespace sw::test

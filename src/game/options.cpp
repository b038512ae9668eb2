/*
 * Loads the player's settings from the save store, applies them to the game and writes them back.
 * Awake fills the language list, runs LoadOptions and hides the window; later, each control's
 * handler applies its one setting and then calls SaveOptions, which stores them all. The controls
 * hold most of the state, so the Apply methods and SaveOptions read the widgets. The window may
 * differ from what the player chose, so both screen settings also keep the choice itself and a
 * flag saying that the control shows something else.
 */
#include "game/options.h"

#include <string>
#include <vector>

#include "content/cursor_color.h"
#include "content/sprite_names.h"
#include "effects/particle_activator.h"
#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "interface/game_extensions.h"
#include "platform/localization/localization.h"
#include "platform/render/cursor.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "save/save_manager.h"

namespace Core {

using Management::SaveManager;

namespace {

constexpr int kResolutionCount = Options::kResolutionCount;
// Must equal the length of the array in ApplyCursor, which is indexed after a check against this
// count.
constexpr int kCursorCount = 4;

bool InRange(int index, int count) {
  return index >= 0 && index < count;
}

/// A stored volume the slider cannot show (an edited or damaged store) reads as full volume.
float StoredVolume(const char* key, const sw::ui::Slider* slider) {
  const float v = SaveManager::GetValue(key, 1.0f);
  const float lo = slider ? slider->minValue : 0.0f;
  const float hi = slider ? slider->maxValue : 1.0f;
  // Nothing is clamped: with a range of 0 to 1, a stored 1.7 or -0.2 gives 1, not the nearer end.
  // The test is written for being inside the range, so a NaN, which fails both comparisons, gives
  // 1 as well.
  return v >= lo && v <= hi ? v : 1.0f;
}

}  // namespace

void Options::Awake() {
  if (sw::ui::Dropdown* d = language_dropdown.get()) {
    d->ClearOptions();
    std::vector<std::string> names;
    for (const sw::Language& l : sw::Localization::Languages()) names.push_back(l.name);
    // The names must be in the list before LoadOptions puts the drop-down on one of them.
    d->AddOptions(names);
  }
  LoadOptions();
  gameObject()->SetActive(false);
}

void Options::OnEnable() {
  Window::OnEnable();
  // The window may have been resized or switched while this screen was hidden, so the controls are
  // matched to it at each opening.
  ShowScreen();
  if (sw::ui::EventSystem* events = sw::ui::EventSystem::current()) {
    // Emptied first, so that no control of another screen stays selected when there is no effects
    // slider to take the focus.
    events->SetSelectedGameObject(nullptr);
    if (sw::ui::Slider* s = sfx_volume.get()) events->SetSelectedGameObject(s->gameObject());
  }
  sw::WaveManager* waves = sw::gameplay::Live(sw::WaveManager::Instance);
  if (waves && waves->wave_number > 0) {
    // A run is under way: the close tab goes, and the give-up button and the first slider are
    // linked to each other.
    if (sw::ui::Button* b = close_tab.get()) b->gameObject()->SetActive(false);
    GameExtensions::SetNavigationUp(sfx_volume.get(), give_up.get());
    GameExtensions::SetNavigationDown(give_up.get(), sfx_volume.get());
  }
}

// Compares the window with the stored choices and raises a flag for each control that differs. The
// controls are set without notice, since their handlers would resize or flip the window and save.
void Options::ShowScreen() {
  if (sw::ui::Toggle* t = full_screen.get(); t && screen.fullscreen) {
    const bool full = screen.fullscreen();
    t->SetIsOnWithoutNotify(full);
    // With full screen stored and a session started windowed, full is false and the choice true:
    // the flag goes up, and SaveOptions goes on storing true.
    fullscreen_shown_unchosen_ = full != fullscreen_choice_;
  }
  sw::ui::Dropdown* d = resolution_dropdown.get();
  if (!d || !screen.size) return;
  const std::array<int, 2> now = screen.size();
  size_caption_.clear();
  for (int i = 0; i < kResolutionCount; ++i) {
    if (kResolutions[static_cast<size_t>(i)] != now) continue;
    d->SetValueWithoutNotify(i);
    // With entry 0 stored and a window of 1600 x 900, the drop-down shows entry 1 and the flag
    // keeps 0 as the stored choice.
    resolution_shown_unchosen_ = i != resolution_choice_;
    return;
  }
  // A size the table has not (a window sized by hand, a screen of another size) shows as it is.
  d->SetValueWithoutNotify(resolution_choice_);
  // The drop-down's value is the choice itself here and only its caption differs, so saving may
  // read it. With choice 2 and a window of 1500 x 870, the value stays 2 under the caption "1500 ×
  // 870".
  resolution_shown_unchosen_ = false;
  size_caption_ = std::to_string(now[0]) + " × " + std::to_string(now[1]);
  ShowSizeCaption();
}

void Options::ShowSizeCaption() {
  sw::ui::Dropdown* d = resolution_dropdown.get();
  sw::ui::Text* caption = d ? d->captionText.get() : nullptr;
  if (caption && !size_caption_.empty() && !d->IsExpanded()) caption->text = size_caption_;
}

void Options::Update() {
  // Read every frame, so a moving slider is heard at once without a handler of its own; storing
  // waits for SaveOptions.
  ChangeVolume();
  // The drop-down writes its own caption as it wakes or relabels.
  ShowSizeCaption();
}

// Every control is set without notice. A handler run from here would call SaveOptions, which
// writes all settings, and so would overwrite stored values not yet read with whatever their
// controls held.
void Options::LoadOptions() {
  // LoadLanguage. An index the list no longer has (another build, an edited store) keeps the
  // language the service chose.
  const int selected = sw::Localization::SelectedIndex();
  int language = SaveManager::GetValue("language", selected);
  if (language < 0 || language >= static_cast<int>(sw::Localization::Languages().size()))
    language = selected;
  if (sw::ui::Dropdown* d = language_dropdown.get()) d->SetValueWithoutNotify(language);
  sw::Localization::SelectLanguage(language);
  // After SelectLanguage, so that the hat and staff get their texts in the new language.
  if (sw::PlayerStats* stats = player_stats.get()) {
    stats->ReselectHat();
    stats->ReselectStaff();
  }

  // LoadVolumes.
  if (sw::ui::Slider* s = sfx_volume.get()) s->SetValueWithoutNotify(StoredVolume("sfx_volume", s));
  if (sw::ui::Slider* s = music_volume.get())
    s->SetValueWithoutNotify(StoredVolume("music_volume", s));
  // Reads the sliders, so it follows both. Awake hides the window right after loading, so the
  // volumes are not left to Update.
  ChangeVolume();

  // LoadResolution. Only the table's sizes are ever applied; any other stored index is garbage.
  int resolution = SaveManager::GetValue("screen_resolution", 0);
  if (!InRange(resolution, kResolutionCount)) resolution = 0;
  resolution_choice_ = resolution;
  fullscreen_choice_ = SaveManager::GetValue("fullscreen", true);
  resolution_shown_unchosen_ = fullscreen_shown_unchosen_ = false;
  if (sw::ui::Dropdown* d = resolution_dropdown.get()) d->SetValueWithoutNotify(resolution);
  // The command line's mode holds for its session; the stored one waits for the next.
  const bool full = screen.session_fullscreen.value_or(fullscreen_choice_);
  if (sw::ui::Toggle* t = full_screen.get()) t->SetIsOnWithoutNotify(full);
  // ApplyResolution reads the drop-down and the toggle, so both are set by now. ShowScreen must
  // come after it: run earlier, it would move the drop-down to the old window size, and that size
  // would be applied in place of the stored one.
  ApplyResolution();
  ShowScreen();

  // LoadCursor.
  int cursor = SaveManager::GetValue("mouse_color", 0);
  if (!InRange(cursor, kCursorCount)) cursor = 0;
  if (sw::ui::Dropdown* d = cursor_dropdown.get()) d->SetValueWithoutNotify(cursor);
  ApplyCursor();

  // LoadParticles.
  const bool shown = SaveManager::GetValue("particles_enabled", true);
  if (sw::ui::Toggle* t = particles.get()) t->SetIsOnWithoutNotify(shown);
  ParticlesActivated = particles ? particles->isOn : shown;
  if (sw::Scene* s = scene())
    for (sw::ParticleActivator* a : s->FindObjectsOfType<sw::ParticleActivator>())
      a->Activate(ParticlesActivated);

  LoadAccessibility();
}

void Options::LoadAccessibility() {
  // Sets one toggle and its flag from the store; without a toggle the flag is still set.
  const auto load = [](const char* key, bool fallback, sw::ui::Toggle* toggle, bool& flag) {
    const bool value = SaveManager::GetValue(key, fallback);
    if (toggle) toggle->SetIsOnWithoutNotify(value);
    flag = value;
  };
  load("screen_shake", true, screen_shake.get(), ScreenShakeActivated);
  load("hit_flashes", true, hit_flashes.get(), HitFlashesActivated);
  load("damage_numbers", true, damage_numbers.get(), DamageNumbersActivated);
  load("colorblind_mode", false, colorblind_mode.get(), ColorBlindActivated);
  load("hold_to_fire", false, hold_to_fire.get(), HoldToFire);
  // A scale the table does not have (an edited store, another build) reads as 100 %.
  int scale = SaveManager::GetValue("interface_scale", 0);
  if (!InRange(scale, kInterfaceScaleCount)) scale = 0;
  if (sw::ui::Dropdown* d = interface_scale_dropdown.get()) d->SetValueWithoutNotify(scale);
  InterfaceScaleIndex = scale;
}

// This and the four setters below set the flag before saving, because SaveOptions falls back on
// the flag when the toggle is absent.
void Options::SetScreenShake(bool value) {
  ScreenShakeActivated = value;
  SaveOptions();
}

void Options::SetHitFlashes(bool value) {
  HitFlashesActivated = value;
  SaveOptions();
}

void Options::SetDamageNumbers(bool value) {
  DamageNumbersActivated = value;
  SaveOptions();
}

void Options::SetColorBlind(bool value) {
  ColorBlindActivated = value;
  SaveOptions();
}

void Options::SetHoldToFire(bool value) {
  HoldToFire = value;
  SaveOptions();
}

void Options::GetInterfaceScale() {
  const int index = interface_scale_dropdown ? interface_scale_dropdown->value() : 0;
  // An index outside the table leaves the scale in use as it was.
  if (InRange(index, kInterfaceScaleCount)) InterfaceScaleIndex = index;
  SaveOptions();
}

void Options::GetLanguage(int value) {
  // Comes before SaveOptions, which stores the language the service has selected and not the
  // drop-down's value.
  sw::Localization::SelectLanguage(value);
  if (sw::PlayerStats* stats = player_stats.get()) {
    stats->ReselectHat();
    stats->ReselectStaff();
  }
  SaveOptions();
}

// The flag must drop before SaveOptions runs, or the old choice would be stored in place of the
// new one.
void Options::GetResolution() {
  resolution_shown_unchosen_ = false;  // the player's choice now
  size_caption_.clear();
  ApplyResolution();
  SaveOptions();
}

void Options::ToggleFullScreen() {
  // The player's mode from now on, also for the scene's next loads.
  fullscreen_shown_unchosen_ = false;
  screen.session_fullscreen.reset();
  if (screen.fullscreen && screen.set_fullscreen) screen.set_fullscreen(!screen.fullscreen());
  SaveOptions();
}

void Options::ChangeCursorColor() {
  ApplyCursor();
  SaveOptions();
}

void Options::SetParticles(bool value) {
  ParticlesActivated = value;
  // SaveOptions stores this setting only from the toggle, so without one this line is what keeps
  // it.
  SaveManager::SetValue("particles_enabled", value);
  SaveOptions();
}

// A setting whose control is absent mostly keeps its stored value; the language comes from the
// service, and the accessibility settings fall back on their flags.
void Options::SaveOptions() {
  SaveManager::SetValue("language", sw::Localization::SelectedIndex());
  if (sw::ui::Slider* s = sfx_volume.get()) SaveManager::SetValue("sfx_volume", s->value());
  if (sw::ui::Slider* s = music_volume.get()) SaveManager::SetValue("music_volume", s->value());
  // A control showing the window as the player did not choose it keeps the stored choice.
  if (sw::ui::Dropdown* d = resolution_dropdown.get()) {
    // Skipped while the drop-down shows a size the player did not pick, so the earlier choice is
    // written again.
    if (!resolution_shown_unchosen_) resolution_choice_ = d->value();
    SaveManager::SetValue("screen_resolution", resolution_choice_);
  }
  if (sw::ui::Toggle* t = full_screen.get()) {
    if (!fullscreen_shown_unchosen_) fullscreen_choice_ = t->isOn;
    SaveManager::SetValue("fullscreen", fullscreen_choice_);
  }
  if (sw::ui::Dropdown* d = cursor_dropdown.get()) SaveManager::SetValue("mouse_color", d->value());
  if (sw::ui::Toggle* t = particles.get()) SaveManager::SetValue("particles_enabled", t->isOn);
  // The accessibility settings, each as its control shows it (or as it stands, without one).
  const auto store = [](const char* key, const sw::ui::Toggle* toggle, bool flag) {
    SaveManager::SetValue(key, toggle ? toggle->isOn : flag);
  };
  store("screen_shake", screen_shake.get(), ScreenShakeActivated);
  store("hit_flashes", hit_flashes.get(), HitFlashesActivated);
  store("damage_numbers", damage_numbers.get(), DamageNumbersActivated);
  store("colorblind_mode", colorblind_mode.get(), ColorBlindActivated);
  store("hold_to_fire", hold_to_fire.get(), HoldToFire);
  SaveManager::SetValue("interface_scale", interface_scale_dropdown
                                               ? interface_scale_dropdown->value()
                                               : InterfaceScaleIndex);
}

// A missing slider counts as full volume. The shop's source follows the music slider, the ambient
// and step sources the effects slider.
void Options::ChangeVolume() {
  const float sfx = sfx_volume ? sfx_volume->value() : 1.0f;
  const float music = music_volume ? music_volume->value() : 1.0f;
  for (sw::AudioSource* a : {sfx_source.get(), ambient_source.get(), steps_source.get()})
    if (a) a->volume = sfx;
  for (sw::AudioSource* a : {music_source.get(), shop_source.get()})
    if (a) a->volume = music;
}

void Options::ApplyResolution() {
  const int index = resolution_dropdown ? resolution_dropdown->value() : 0;
  const bool full = full_screen ? full_screen->isOn : true;
  // Without a set_resolution callback nothing is applied, and the setting is only stored.
  if (screen.set_resolution && InRange(index, kResolutionCount)) screen.set_resolution(index, full);
}

void Options::ApplyCursor() {
  const int index = cursor_dropdown ? cursor_dropdown->value() : 0;
  if (!InRange(index, kCursorCount)) return;
  // The scene names the image of each colour; the cursor service knows them by position.
  const std::string* chosen[] = {&cursor_white, &cursor_green, &cursor_yellow, &cursor_cyan};
  const std::string& name = *chosen[index];
  // The drop-down's position is only the fallback. If the second colour's name stands at place 3
  // in CursorNames, index 1 becomes 3; a name not found there leaves it at 1.
  int cursor = index;
  const auto& names = sw::content::CursorNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) cursor = static_cast<int>(i);
  sw::content::SetCursorColor(cursor);
}

}  // namespace Core

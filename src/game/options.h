#pragma once
// Options: the settings screen (language, both volumes, resolution and full screen, cursor
// colour, particles, and the comfort and accessibility settings). Its settings live in the save
// store and are applied when the screen is created with the game scene; it then hides itself
// and is shown on demand.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "interface/window.h"
#include "model/option_flags.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace sw {
class PlayerStats;
namespace ui {
class Button;
class Slider;
class Dropdown;
class Toggle;
}  // namespace ui
}  // namespace sw

namespace Core {

class Options : public sw::ComponentT<Options, Window>, public OptionFlags {
 public:
  /// How the options reach the screen: set by the program that opens the window; unset
  /// (headless, tests) the screen settings are stored but change nothing.
  struct Screen {
    /// Applies entry `index` of the resolution table with full screen or not (nothing when the
    /// window is so already); false for an index outside the table.
    std::function<bool(int index, bool fullscreen)> set_resolution;
    std::function<bool()> fullscreen;
    std::function<void(bool fullscreen)> set_fullscreen;
    /// The window's size in pixels as it is now (in full screen, the screen's).
    std::function<std::array<int, 2>()> size;
    /// Full screen or not for this session alone (the command line's --fullscreen and
    /// --windowed): the stored setting is then neither applied nor overwritten, until the
    /// player changes it.
    std::optional<bool> session_fullscreen;
  };
  static inline Screen screen;
  /// Entries of the resolution table (1920 x 1080, 1600 x 900, 1366 x 768, 1280 x 720).
  static constexpr int kResolutionCount = 4;
  static constexpr std::array<std::array<int, 2>, kResolutionCount> kResolutions = {
      {{1920, 1080}, {1600, 900}, {1366, 768}, {1280, 720}}};

  sw::Ref<sw::ui::Button> close_tab;
  sw::Ref<sw::ui::Button> give_up;
  sw::Ref<sw::ui::Slider> sfx_volume;
  sw::Ref<sw::ui::Slider> music_volume;
  sw::Ref<sw::AudioSource> sfx_source;
  sw::Ref<sw::AudioSource> ambient_source;
  sw::Ref<sw::AudioSource> steps_source;
  sw::Ref<sw::AudioSource> shop_source;
  sw::Ref<sw::AudioSource> music_source;
  sw::Ref<sw::ui::Dropdown> resolution_dropdown;
  sw::Ref<sw::ui::Dropdown> language_dropdown;
  sw::Ref<sw::ui::Dropdown> cursor_dropdown;
  sw::Ref<sw::ui::Toggle> full_screen;
  sw::Ref<sw::ui::Toggle> particles;
  sw::Ref<sw::ui::Toggle> screen_shake;
  sw::Ref<sw::ui::Toggle> hit_flashes;
  sw::Ref<sw::ui::Toggle> damage_numbers;
  sw::Ref<sw::ui::Toggle> colorblind_mode;
  sw::Ref<sw::ui::Toggle> hold_to_fire;
  sw::Ref<sw::ui::Dropdown> interface_scale_dropdown;
  std::string cursor_white, cursor_green, cursor_yellow, cursor_cyan;
  sw::Ref<sw::PlayerStats> player_stats;

  /// Selects language `value`, relabels the hat and staff, saves all.
  void GetLanguage(int value);
  /// Applies the resolution drop-down's size with the full-screen toggle's state, saves all.
  void GetResolution();
  /// Flips the screen between full screen and window (the toggle is not read), saves all.
  void ToggleFullScreen();
  /// Applies the cursor drop-down's colour, saves all.
  void ChangeCursorColor();
  /// Shows or hides particle effects created from now on, saves all.
  void SetParticles(bool value);
  /// Turns the camera's shake on or off, saves all.
  void SetScreenShake(bool value);
  /// Turns the enemies' hit blink on or off, saves all.
  void SetHitFlashes(bool value);
  /// Turns the damage numbers on or off, saves all.
  void SetDamageNumbers(bool value);
  /// Turns the colour-blind-safe shots on or off, saves all.
  void SetColorBlind(bool value);
  /// Chooses held or toggled automatic fire, saves all.
  void SetHoldToFire(bool value);
  /// Applies the interface scale drop-down's entry, saves all.
  void GetInterfaceScale();
  /// Stores the seven settings and the accessibility ones as the controls show them.
  void SaveOptions();
  /// Sets the audio sources' volumes from the two sliders; stores nothing.
  void ChangeVolume();
  /// Reads the seven settings and applies them, without running the controls' operations.
  void LoadOptions();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void ApplyResolution();
  /// Sets the full-screen toggle and the resolution drop-down to the window as it is.
  void ShowScreen();
  /// Puts the window's own size on the drop-down when the table has not that size.
  void ShowSizeCaption();
  void ApplyCursor();
  void LoadAccessibility();

  // The player's stored choices, for while the controls show the window as something else (the
  // command line's mode, a size the desktop allowed): saving then keeps the choice.
  bool fullscreen_choice_ = true;
  int resolution_choice_ = 0;
  bool fullscreen_shown_unchosen_ = false;
  bool resolution_shown_unchosen_ = false;
  std::string size_caption_;
};

}  // namespace Core

#pragma once
// Options: the settings screen (language, both volumes, resolution and full screen, cursor
// colour, particles). Its seven settings live in the save store and are applied when the screen
// is created with the game scene; it then hides itself and is shown on demand.
#include <functional>

#include "interface/window.h"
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

class Options : public sw::ComponentT<Options, Window> {
 public:
  /// Whether particle effects are shown; false until the first load.
  static inline bool ParticlesActivated = false;

  /// How the options reach the screen: set by the program that opens the window; unset
  /// (headless, tests) the screen settings are stored but change nothing.
  struct Screen {
    /// Applies entry `index` of the resolution table with full screen or not; false for an
    /// index outside the table.
    std::function<bool(int index, bool fullscreen)> set_resolution;
    std::function<bool()> fullscreen;
    std::function<void(bool fullscreen)> set_fullscreen;
  };
  static inline Screen screen;
  /// Entries of the resolution table (1920 x 1080, 1600 x 900, 1366 x 768, 1280 x 720).
  static constexpr int kResolutionCount = 4;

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
  /// Stores the seven settings as the controls show them.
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
  void ApplyCursor();
};

}  // namespace Core

#pragma once
// The player's display and comfort choices as the rest of the game reads them. The options
// screen (game/options.h) loads, stores and changes them; gameplay, effects and items only read
// them, so they live here, below all three, and outlive a scene reload.

namespace Core {

struct OptionFlags {
  /// Whether particle effects are shown; false until the first load.
  static inline bool ParticlesActivated = false;

  // Comfort and accessibility settings. Until the first load they keep the game's own look.
  /// The camera shakes when the mage is hurt.
  static inline bool ScreenShakeActivated = true;
  /// Enemies blink when hit.
  static inline bool HitFlashesActivated = true;
  /// Hurt enemies show floating damage numbers.
  static inline bool DamageNumbersActivated = true;
  /// Shots of the mage and of enemies differ in shape and brightness as well as colour.
  static inline bool ColorBlindActivated = false;
  /// Automatic fire runs only while its control is held, instead of toggling.
  static inline bool HoldToFire = false;
  /// Entry of the interface scale table (100 %, 125 %, 150 %).
  static inline int InterfaceScaleIndex = 0;
  static constexpr int kInterfaceScaleCount = 3;
  static constexpr float kInterfaceScales[kInterfaceScaleCount] = {1.0f, 1.25f, 1.5f};
  /// The chosen interface scale as a factor.
  static float InterfaceScale() {
    const bool known = InterfaceScaleIndex >= 0 && InterfaceScaleIndex < kInterfaceScaleCount;
    return known ? kInterfaceScales[InterfaceScaleIndex] : 1.0f;
  }
  /// Sets the accessibility settings to their first-start values (test fixtures).
  static void ResetAccessibility() {
    ScreenShakeActivated = HitFlashesActivated = DamageNumbersActivated = true;
    ColorBlindActivated = HoldToFire = false;
    InterfaceScaleIndex = 0;
  }
};

}  // namespace Core

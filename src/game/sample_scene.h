#pragma once
// The game scene "SampleScene": the arena, the mage, every template, the HUD and the screens,
// built from data/tuning.json and data/items.json.
#include <cstdint>
#include <string>

#include "game/tuning.h"

namespace sw {
class Scene;
}

namespace sw::game {

inline constexpr const char* kSampleScene = "SampleScene";

/// What the command line asks of every build of the scene in this run.
struct SampleSceneSettings {
  /// The mage takes no damage (test and balance runs).
  bool invulnerable = false;
  /// The shipped controls, not the player's rebinding: the built-in player presses those keys.
  bool shipped_controls = false;
  /// The first wave a run fights (--start-wave); the counter is set as the run starts, so the
  /// start screen is the start screen of any run.
  int first_wave = 1;
  /// The policy that takes the shops a start past wave 1 would have met ("" for none).
  std::string build{};
  uint64_t build_seed = 1;
};
void SetSampleSceneSettings(const SampleSceneSettings& settings);
const SampleSceneSettings& GetSampleSceneSettings();

/// The tuning of data/tuning.json, read on first use and kept for the run.
const TuningLoad& SceneTuning();

/// Builds the scene from the game's data. Data that cannot be used builds nothing: the reason
/// is logged and kept (SampleSceneError).
void BuildSampleScene(Scene& scene);
/// Builds the scene from given tuning (tests); false, with the reason, when the item data
/// cannot be used.
bool BuildSampleScene(Scene& scene, const Tuning& tuning, std::string& error);
/// Why the last build of BuildSampleScene(Scene&) made nothing; empty after a good build.
const std::string& SampleSceneError();

}  // namespace sw::game

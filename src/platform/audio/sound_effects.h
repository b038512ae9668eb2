#pragma once
// The recipes of the game's sound effects: each names a clip and renders it from synth voices.
#include <vector>

namespace sw {

struct EffectRecipe {
  const char* name;
  bool loop;  // made to repeat seamlessly (footsteps, night ambience)
  std::vector<float> (*render)();
};

/// Every sound effect, in gallery order.
const std::vector<EffectRecipe>& EffectRecipes();

}  // namespace sw

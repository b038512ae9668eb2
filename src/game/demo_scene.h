#pragma once
// "Demo": a demonstration of the engine (bodies falling on a floor and platforms), shown
// while the game's own scene is not there.
#include "platform/scene/scene.h"

namespace sw::game {

inline constexpr const char* kDemoScene = "Demo";

/// Fills a scene with the demonstration: floor, platforms and a dropper of bodies.
void BuildDemoScene(Scene& scene);

}  // namespace sw::game

#pragma once
// "Gallery": every sprite of the bank, a burst of each particle effect, every widget kind wired
// for navigation and a line of text in each language, so art and interface can be reviewed
// from one screenshot (spellwave --scene Gallery).
#include "platform/scene/scene.h"

namespace sw::game {

inline constexpr const char* kGalleryScene = "Gallery";

void BuildGalleryScene(Scene& scene);

}  // namespace sw::game

#pragma once
// The game's music: four themes, each as an easy and a hard arrangement, and the shop tune.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/tracker.h"

namespace sw::content {

/// Names of every music track, in gallery order ("Music1Easy", "Music1Hard", ... "ShopMusic").
const std::vector<std::string>& MusicNames();

/// The arrangement of a named track; an empty song (no steps) for an unknown name.
Song ComposeMusic(std::string_view name);

/// Registers every track into the sound bank, in gallery order.
void RegisterMusicThemes();

}  // namespace sw::content

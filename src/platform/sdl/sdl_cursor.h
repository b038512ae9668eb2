#pragma once
// The system cursor through SDL: the video backend hands it to Cursor while it has a window.
#include <string_view>

#include "platform/core/math.h"

namespace sw {

/// Shows a sprite of the open video's bank as SDL's cursor; false without a window or sprite.
bool SetSdlCursor(std::string_view sprite, Vec2 hot_spot);

}  // namespace sw

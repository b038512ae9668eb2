#pragma once
// The system cursor, drawn from a sprite of the screen's bank. The video backend shows it while
// a window is open; with none (headless, tests) nothing changes.
#include <functional>
#include <string_view>

#include "platform/core/math.h"

namespace sw {

class Cursor {
 public:
  /// Shows the sprite of that name as the cursor, `hot_spot` being its pixel that points; false
  /// when there is no window or no such sprite.
  static bool Set(std::string_view sprite, Vec2 hot_spot);
  /// The backend's call, set by the video backend while it has a window; null for none.
  static void SetHook(std::function<bool(std::string_view sprite, Vec2 hot_spot)> hook);
};

}  // namespace sw

#pragma once
// The options' cursor colours shown as the system cursor.
namespace sw::content {

/// Shows cursor colour `index` (0 white, 1 green, 2 yellow, 3 cyan); any other index, or no
/// window, changes nothing and returns false.
bool SetCursorColor(int index);

}  // namespace sw::content

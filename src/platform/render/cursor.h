#pragma once
// The system cursor drawn from the cursor sprites: 0 white, 1 green, 2 yellow, 3 cyan, with
// its hot spot at (25, 22).
namespace sw {

/// Sets the cursor colour; any other index (or no window) changes nothing and returns false.
bool SetCursorColor(int index);

}  // namespace sw

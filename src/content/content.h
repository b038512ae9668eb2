#pragma once
// The game's own content: its art, sounds and music registered into the platform's sprite and
// sound banks, which know no game names of their own.
namespace sw::content {

/// Registers every art family, sound effect and music track. Call it at start-up, before the
/// banks are used; calling it again changes nothing.
void RegisterContent();

}  // namespace sw::content

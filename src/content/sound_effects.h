#pragma once
// The game's sound effects, each a clip synthesised from sfx voices and registered into the
// sound bank under the name the components ask for ("ShotNormalSfx").
namespace sw::content {

/// Registers every sound effect, in gallery order.
void RegisterSoundEffects();

}  // namespace sw::content

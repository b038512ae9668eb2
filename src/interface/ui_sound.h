#pragma once
// The interface sounds all play on the one audio source of the scene object named "SFX".
#include "platform/core/object.h"

namespace sw {
class AudioClip;
class AudioSource;
class Component;
}  // namespace sw

namespace Core {

/// The audio source of the scene object named "SFX", or null (with a warning) without one.
sw::AudioSource* FindSfxSource(const sw::Component& from);
/// Sets the source's clip and starts it from the beginning, cutting off what it played.
void PlayOnSource(sw::AudioSource* source, const sw::AudioClip* clip);

}  // namespace Core

#pragma once
// The SDL_mixer backend of the audio service, opened by the programs.
#include <memory>

#include "platform/audio/audio_backend.h"

namespace sw {

/// Opens the sound device through SDL_mixer; null (with the reason logged) when it cannot.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend();

/// Gives the audio service the sound device, or the null backend when headless or when no device
/// opens (the game then runs silently). Returns true when real sound is available. Safe to call
/// again (reopens).
bool OpenSdlAudio(bool headless);

}  // namespace sw

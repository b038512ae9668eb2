#pragma once
// The SDL_mixer backend, made only by the audio service.
#include <memory>

#include "platform/audio/audio_backend.h"

namespace sw {

/// Opens the sound device through SDL_mixer; null (with the reason logged) when it cannot.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend();

}  // namespace sw

#pragma once
// The SDL_mixer backend of the audio service, opened by the programs.
#include <memory>

#include "platform/audio/audio_backend.h"

namespace sw {

class WorkerPool;

/// Opens the sound device through SDL_mixer; null (with the reason logged) when it cannot. A
/// clip not made yet, or long, is made ready on `workers` (the shared pool by default), and a
/// voice started meanwhile plays once it is: no frame waits for a sound. With no workers every
/// clip is made ready when it is first played.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend(WorkerPool* workers);
/// The same with the process's shared workers.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend();

/// Gives the audio service the sound device, or the null backend when headless or when no device
/// opens (the game then runs silently). Returns true when real sound is available. Safe to call
/// again (reopens).
bool OpenSdlAudio(bool headless);

}  // namespace sw

#pragma once
// Audio: the sound service. Opens a backend (SDL_mixer, or the null backend with no device),
// runs once a frame in the engine's audio phase to hand the sources' requests to it, and holds
// the master volumes and the global mute.
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"

namespace sw {

class Engine;

class Audio {
 public:
  /// Opens the sound device, or the null backend when headless or when no device opens.
  /// Returns true when real sound is available. Safe to call again (reopens).
  static bool Open(bool headless);
  /// Adds the per-frame hook to the engine's audio phase.
  static void Install(Engine& engine);
  /// Stops every voice and closes the device; sources keep working silently afterwards.
  static void Close();
  /// Replaces the backend (tests pass a NullAudioBackend to read what was asked of it).
  static void UseBackend(std::unique_ptr<AudioBackend> backend);
  /// The backend in use; the null backend when nothing was opened.
  static AudioBackend& backend();

  /// Master volume 0..1 of a bus; values outside are clamped.
  static void SetBusVolume(AudioBus bus, float volume);
  static float BusVolume(AudioBus bus);
  /// Silences everything without stopping anything.
  static void SetMuted(bool muted);
  static bool muted();

  /// Hands pending requests to the backend and refreshes gains and playing states.
  /// Run by the installed hook; tests call it directly.
  static void Update(float dt);

 private:
  friend class AudioSource;
  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);
  static float GainFor(const AudioSource& source, float scale);
  static void ForgetVoices();
};

}  // namespace sw

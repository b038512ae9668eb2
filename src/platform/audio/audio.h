#pragma once
// Audio: the sound service. Runs once a frame in the engine's audio phase to hand the sources'
// requests to its backend, and holds the master volumes and the global mute. The backend is the
// null one until a program hands it a real one (SDL_mixer's, in the SDL library).
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"

namespace sw {

class Engine;

class Audio {
 public:
  /// Adds the per-frame hook to the engine's audio phase.
  static void Install(Engine& engine);
  /// Stops every voice and closes the device; sources keep working silently afterwards.
  static void Close();
  /// Replaces the backend (tests pass a recording NullAudioBackend to read what was asked).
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

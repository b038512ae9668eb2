#pragma once
// AudioSource: a component that plays clips. It only records what should sound; the audio
// service (Audio::Update, run in the frame's audio phase) hands that to the backend.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace sw {

/// Which master volume a source follows.
enum class AudioBus { Sfx, Music };

class AudioSource : public ComponentT<AudioSource> {
 public:
  AudioSource() = default;
  /// A copy (template instantiation) takes the settings, never the sounds that are playing.
  AudioSource(const AudioSource& o);
  AudioSource& operator=(const AudioSource&) = delete;
  ~AudioSource() override;

  /// The clip Play() starts.
  const AudioClip* clip = nullptr;
  /// 0..1; applies at once, also to one-shots already sounding on this source.
  float volume = 1;
  /// Play() repeats the clip until Stop().
  bool loop = false;
  /// Starts the clip each time the source becomes enabled (its object shown).
  bool playOnAwake = false;
  /// Silences the source without stopping it.
  bool mute = false;
  /// The master volume this source follows.
  AudioBus bus = AudioBus::Sfx;

  /// Starts `clip` from the beginning, cutting off the clip this source was playing.
  void Play();
  /// Stops the clip and every one-shot of this source.
  void Stop();
  /// Plays a clip once at volume × volume_scale, over whatever else this source plays.
  void PlayOneShot(const AudioClip* one_shot, float volume_scale = 1);
  /// True from Play() until Stop() or the end of a non-looping clip.
  bool isPlaying() const { return playing_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Audio;
  struct Command {
    enum Kind { kPlay, kStop, kOneShot } kind;
    const AudioClip* clip;
    float scale;
  };
  struct Voice {
    uint32_t id;
    float scale;
  };
  std::vector<Command> pending_;
  uint32_t main_voice_ = 0;
  std::vector<Voice> one_shots_;
  bool playing_ = false;
  bool registered_ = false;
};

}  // namespace sw

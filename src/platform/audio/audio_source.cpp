#include "platform/audio/audio_source.h"

#include "platform/audio/audio.h"

namespace sw {

AudioSource::AudioSource(const AudioSource& o)
    : ComponentT<AudioSource>(o),
      clip(o.clip),
      volume(o.volume),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      mute(o.mute),
      bus(o.bus) {}

AudioSource::~AudioSource() {
  // A source destroyed without OnDisable (scene teardown) must still silence its voices.
  if (registered_) Audio::Unregister(this);
}

void AudioSource::Play() {
  // A disabled source plays nothing, as a hidden object makes no sound.
  if (!registered_) return;
  pending_.push_back({Command::kPlay, clip, 1});
  playing_ = clip != nullptr;
}

void AudioSource::Stop() {
  if (!registered_) return;
  pending_.push_back({Command::kStop, nullptr, 1});
  playing_ = false;
}

void AudioSource::PlayOneShot(const AudioClip* one_shot, float volume_scale) {
  if (!registered_ || !one_shot) return;
  pending_.push_back({Command::kOneShot, one_shot, volume_scale});
}

void AudioSource::OnEnable() {
  Audio::Register(this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Audio::Unregister(this);
}

}  // namespace sw

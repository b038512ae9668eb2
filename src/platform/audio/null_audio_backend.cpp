/*
 * Simulates a mixer without sound: a list of live voices, each with its remaining time, answers
 * the queries. Start() adds a voice; Stop() or Advance() removes it, and an id no longer listed
 * counts as ended.
 */
#include <algorithm>

#include "platform/audio/audio_backend.h"

namespace sw {

uint32_t NullAudioBackend::Start(const AudioClip& clip, float gain, bool loop, AudioBus bus) {
  // Ids count up from 1, leaving 0 to mean "not played".
  uint32_t id = next_id_++;
  Note({Request::kStart, id, clip.name(), gain, loop, bus});
  voices_.push_back({id, clip.length(), loop, gain});
  return id;
}

void NullAudioBackend::SetGain(uint32_t voice, float gain) {
  for (auto& v : voices_)
    if (v.id == voice && v.gain != gain) {
      v.gain = gain;
      // A live voice does not keep its bus, so the bus in gain and stop requests carries no
      // information.
      Note({Request::kGain, voice, {}, gain, v.loop, AudioBus::Sfx});
    }
}

void NullAudioBackend::Stop(uint32_t voice) {
  auto it =
      std::find_if(voices_.begin(), voices_.end(), [&](const Live& v) { return v.id == voice; });
  if (it == voices_.end()) return;
  Note({Request::kStop, voice, {}, 0, it->loop, AudioBus::Sfx});
  voices_.erase(it);
}

bool NullAudioBackend::IsPlaying(uint32_t voice) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Live& v) { return v.id == voice; });
}

void NullAudioBackend::Advance(float dt) {
  for (auto& v : voices_) v.remaining -= dt;
  // A 0.5 s clip advanced by 0.2 s steps goes on the third call. No stop request is noted for it.
  std::erase_if(voices_, [](const Live& v) { return !v.loop && v.remaining <= 0; });
}

float NullAudioBackend::GainOf(uint32_t voice) const {
  for (auto& v : voices_)
    if (v.id == voice) return v.gain;
  return -1;
}

}  // namespace sw

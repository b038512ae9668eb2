/*
 * Plays clips through SDL_mixer behind the AudioBackend interface, one mixer channel per voice.
 * OpenSdlAudio closes the current audio first, then, unless headless, opens a device and hands the
 * new backend to the service. Start converts a clip to the device's format, picks an idle channel
 * and returns an id packing that channel with its generation count. SetGain, Stop and IsPlaying
 * decode the id first, so an id whose channel has moved on has no effect.
 */
#include "platform/sdl/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/log/log.h"

namespace sw {
namespace {

// A voice id keeps channel + 1 in its low 8 bits, so this must stay at 255 or below.
constexpr int kChannels = 64;
// The first channels are kept for music so a burst of effects never steals the soundtrack.
constexpr int kMusicChannels = 2;

class SdlAudioBackend : public AudioBackend {
 public:
  SdlAudioBackend(int freq, Uint16 format, int channels)
      : freq_(freq), format_(format), channels_(channels), generation_(kChannels, 0) {}

  ~SdlAudioBackend() override {
    // Channels stop before their chunks are freed; the PCM vectors go last, with chunks_, after
    // this body has run.
    Mix_HaltChannel(-1);
    for (auto& [clip, entry] : chunks_) Mix_FreeChunk(entry.chunk);  // the PCM is ours
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  uint32_t Start(const AudioClip& clip, float gain, bool loop, AudioBus bus) override {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int channel = FreeChannel(bus);
    if (channel < 0) {
      if (!warned_full_) Log::Warning("Audio: every channel is busy; a sound was dropped");
      warned_full_ = true;
      return 0;
    }
    Mix_Volume(channel, 0);  // silent until its gain is set, so no loud first buffer
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) {
      Log::Warning(std::string("Audio: cannot play ") + clip.name() + ": " + Mix_GetError());
      return 0;
    }
    Mix_Volume(channel, ToMixVolume(gain));
    // A new generation makes ids from earlier sounds on this channel stale. Channel 5 at
    // generation 3 gives (3 << 8) | 6 = 774; the + 1 keeps 0 free to mean "not started".
    uint32_t gen = ++generation_[channel];
    return (gen << 8) | static_cast<uint32_t>(channel + 1);
  }

  void SetGain(uint32_t voice, float gain) override {
    if (int c = ChannelOf(voice); c >= 0) Mix_Volume(c, ToMixVolume(gain));
  }

  void Stop(uint32_t voice) override {
    if (int c = ChannelOf(voice); c >= 0) {
      Mix_HaltChannel(c);
      ++generation_[c];  // the id is spent even if the channel is reused at once
    }
  }

  bool IsPlaying(uint32_t voice) const override {
    int c = ChannelOf(voice);
    return c >= 0 && Mix_Playing(c);
  }

  const char* name() const override { return "sdl_mixer"; }

 private:
  struct Entry {
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
  };

  // Music takes a reserved channel when one is free; everything else the rest.
  static int FreeChannel(AudioBus bus) {
    if (bus == AudioBus::Music)
      for (int c = 0; c < kMusicChannels; ++c)
        if (!Mix_Playing(c)) return c;
    // Music falls through to here when its reserved channels are busy. Other sounds start here, so
    // they can be dropped while a music channel is idle.
    for (int c = kMusicChannels; c < kChannels; ++c)
      if (!Mix_Playing(c)) return c;
    return -1;
  }

  static int ToMixVolume(float gain) {
    // Adding 0.5 rounds to the nearest step: with a maximum of 128, a gain of 0.7 gives 89.6 and
    // becomes 90.
    return static_cast<int>(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
  }

  int ChannelOf(uint32_t voice) const {
    // Undoes the packing in Start: 774 gives channel 5 and generation 3. An id of 0 gives -1 and
    // is rejected before generation_ is indexed.
    int c = static_cast<int>(voice & 0xff) - 1;
    if (c < 0 || c >= kChannels || generation_[c] != (voice >> 8)) return -1;
    return c;
  }

  // Clips become device-format chunks on first play and stay for the session.
  Mix_Chunk* ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(&clip);
    if (it != chunks_.end()) return it->second.chunk;
    const auto& s = clip.samples();
    if (s.empty()) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, AudioClip::kSampleRate, format_,
                          static_cast<Uint8>(channels_), freq_) < 0) {
      Log::Warning(std::string("Audio: cannot convert clip ") + clip.name() + ": " +
                   SDL_GetError());
      return nullptr;
    }
    Entry e;
    int bytes = static_cast<int>(s.size() * sizeof(int16_t));
    // SDL converts in place and may need more room on the way than the result takes: 2000 bytes
    // with a len_mult of 4 need 8000.
    e.pcm.resize(static_cast<size_t>(bytes) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(e.pcm.data(), s.data(), static_cast<size_t>(bytes));
    cvt.buf = e.pcm.data();
    cvt.len = bytes;
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
      Log::Warning(std::string("Audio: cannot convert clip ") + clip.name() + ": " +
                   SDL_GetError());
      return nullptr;
    }
    // Trimmed before the chunk is made, because the chunk takes its length and raw pointer from
    // this buffer.
    e.pcm.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : bytes));
    e.chunk = Mix_QuickLoad_RAW(e.pcm.data(), static_cast<Uint32>(e.pcm.size()));
    if (!e.chunk) {
      Log::Warning(std::string("Audio: cannot load clip ") + clip.name() + ": " + Mix_GetError());
      return nullptr;
    }
    Mix_Chunk* chunk = e.chunk;
    // Moving the entry moves the vector's heap block without copying it, so the chunk's pointer
    // into the PCM stays valid.
    chunks_.emplace(&clip, std::move(e));
    return chunk;
  }

  int freq_;
  Uint16 format_;
  int channels_;
  std::vector<uint32_t> generation_;
  std::unordered_map<const AudioClip*, Entry> chunks_;
  bool warned_full_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudioBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
    return nullptr;
  }
  if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("Audio: cannot open the mixer (") + Mix_GetError() +
                 "), playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The device may differ from what was requested, so clips are converted to the format reported
  // here.
  Mix_QuerySpec(&freq, &format, &channels);
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kMusicChannels);
  Log::Info(
      "Audio: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
      " at " + std::to_string(freq) + " Hz, " + std::to_string(channels) + " channels");
  return std::make_unique<SdlAudioBackend>(freq, format, channels);
}

bool OpenSdlAudio(bool headless) {
  Audio::Close();
  if (headless) {
    Log::Info("Audio: headless, sound is off");
    return false;
  }
  std::unique_ptr<AudioBackend> sdl = OpenSdlAudioBackend();
  if (!sdl) return false;  // the reason is logged; the null backend stays
  Audio::UseBackend(std::move(sdl));
  return true;
}

}  // namespace sw

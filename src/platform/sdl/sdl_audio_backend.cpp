#include "platform/sdl/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "platform/tasks/worker_pool.h"

namespace sw {
namespace {

// A voice id keeps channel + 1 in its low 8 bits, so this must stay at 255 or below.
constexpr int kChannels = 64;
// The first channels are kept for music so a burst of effects never steals the soundtrack.
constexpr int kMusicChannels = 2;

// A clip in the device's format. Long or not yet made, it is made and converted on a worker,
// and a voice of it waits until it is ready: no frame waits for a sound.
struct Converted {
  std::atomic<bool> ready{false};
  std::vector<Uint8> pcm;  // empty when it could not be converted
  std::string error;
};

// Converts mono 16-bit samples at the clips' rate into the device's format.
void Convert(const std::vector<int16_t>& s, int freq, Uint16 format, int channels, Converted& out) {
  if (s.empty()) {
    out.error = "it has no samples";
    return;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, AudioClip::kSampleRate, format,
                        static_cast<Uint8>(channels), freq) < 0) {
    out.error = SDL_GetError();
    return;
  }
  const int bytes = static_cast<int>(s.size() * sizeof(int16_t));
  std::vector<Uint8> pcm(static_cast<size_t>(bytes) * static_cast<size_t>(cvt.len_mult));
  std::memcpy(pcm.data(), s.data(), static_cast<size_t>(bytes));
  cvt.buf = pcm.data();
  cvt.len = bytes;
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    out.error = SDL_GetError();
    return;
  }
  pcm.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : bytes));
  out.pcm = std::move(pcm);
}

// Made clips shorter than this are converted at once, on the thread that plays them: well under
// a millisecond of work.
constexpr size_t kConvertAtOnce = 2 * AudioClip::kSampleRate;

class SdlAudioBackend : public AudioBackend {
 public:
  SdlAudioBackend(int freq, Uint16 format, int channels, WorkerPool* workers)
      : freq_(freq),
        format_(format),
        channels_(channels),
        workers_(workers),
        generation_(kChannels, 0) {}

  ~SdlAudioBackend() override {
    Mix_HaltChannel(-1);
    for (auto& [clip, entry] : chunks_)
      if (entry.chunk) Mix_FreeChunk(entry.chunk);  // the PCM is ours
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  uint32_t Start(const AudioClip& clip, float gain, bool loop, AudioBus bus) override {
    Entry& e = EntryFor(clip);
    if (e.failed) return 0;
    const uint32_t id = NewVoice();
    if (!Load(clip, e)) {
      if (e.failed) return 0;
      // Still being made: it starts, from its beginning, once it is ready.
      voices_[id] = Voice{};
      waiting_.push_back({id, &clip, gain, loop, bus});
      return id;
    }
    return Play(id, e.chunk, clip, gain, loop, bus) ? id : 0;
  }

  void SetGain(uint32_t voice, float gain) override {
    for (Waiting& w : waiting_)
      if (w.voice == voice) w.gain = gain;
    if (int c = ChannelOf(voice); c >= 0) Mix_Volume(c, ToMixVolume(gain));
  }

  void Stop(uint32_t voice) override {
    std::erase_if(waiting_, [voice](const Waiting& w) { return w.voice == voice; });
    if (int c = ChannelOf(voice); c >= 0) {
      Mix_HaltChannel(c);
      ++generation_[c];  // the id is spent even if the channel is reused at once
    }
    voices_.erase(voice);
  }

  bool IsPlaying(uint32_t voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    if (it->second.channel < 0) return true;  // waiting for its clip
    const int c = ChannelOf(voice);
    return c >= 0 && Mix_Playing(c);
  }

  void Advance(float /*dt*/) override {
    // The voices whose clips are ready now start; those that cannot play end.
    std::vector<Waiting> still;
    for (const Waiting& w : waiting_) {
      Entry& e = EntryFor(*w.clip);
      if (!e.failed && !Load(*w.clip, e)) {
        still.push_back(w);
      } else if (e.failed || !Play(w.voice, e.chunk, *w.clip, w.gain, w.loop, w.bus)) {
        voices_.erase(w.voice);
      }
    }
    waiting_ = std::move(still);
    // Voices that ended are forgotten, so the table stays as small as what sounds.
    std::erase_if(voices_,
                  [this](const auto& v) { return v.second.channel >= 0 && !IsPlaying(v.first); });
  }

  const char* name() const override { return "sdl_mixer"; }

 private:
  struct Entry {
    std::shared_ptr<Converted> converted;
    Mix_Chunk* chunk = nullptr;
    bool failed = false;
  };
  struct Voice {
    int channel = -1;  // -1 while it waits for its clip
    uint32_t generation = 0;
  };
  struct Waiting {
    uint32_t voice;
    const AudioClip* clip;
    float gain;
    bool loop;
    AudioBus bus;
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

  uint32_t NewVoice() {
    if (++next_voice_ == 0) ++next_voice_;  // 0 means no voice
    return next_voice_;
  }

  int ChannelOf(uint32_t voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return -1;
    const Voice& v = it->second;
    return v.channel >= 0 && generation_[v.channel] == v.generation ? v.channel : -1;
  }

  // A clip becomes a device-format chunk once, on its first play, and stays for the session.
  Entry& EntryFor(const AudioClip& clip) {
    auto [it, added] = chunks_.try_emplace(&clip);
    Entry& e = it->second;
    if (!added) return e;
    e.converted = std::make_shared<Converted>();
    if (clip.made() && clip.samples().size() < kConvertAtOnce) {
      Convert(clip.samples(), freq_, format_, channels_, *e.converted);
      e.converted->ready = true;
    } else if (workers_) {
      workers_->Post([samples = clip.SamplesLater(), out = e.converted, freq = freq_,
                      format = format_, channels = channels_] {
        try {
          Convert(samples(), freq, format, channels, *out);
        } catch (const std::exception& failure) {
          out->error = failure.what();
        }
        out->ready.store(true, std::memory_order_release);
      });
    } else {
      Convert(clip.samples(), freq_, format_, channels_, *e.converted);
      e.converted->ready = true;
    }
    return e;
  }

  // True once the clip's chunk is loaded; false while it is still being made, or when it failed.
  bool Load(const AudioClip& clip, Entry& e) {
    if (e.chunk) return true;
    if (e.failed || !e.converted->ready.load(std::memory_order_acquire)) return false;
    Converted& c = *e.converted;
    if (!c.pcm.empty())
      e.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    if (e.chunk) return true;
    e.failed = true;
    Log::Warning(std::string("Audio: cannot load clip ") + clip.name() + ": " +
                 (c.error.empty() ? Mix_GetError() : c.error));
    return false;
  }

  bool Play(uint32_t id, Mix_Chunk* chunk, const AudioClip& clip, float gain, bool loop,
            AudioBus bus) {
    int channel = FreeChannel(bus);
    if (channel < 0) {
      if (!warned_full_) Log::Warning("Audio: every channel is busy; a sound was dropped");
      warned_full_ = true;
      voices_.erase(id);
      return false;
    }
    Mix_Volume(channel, 0);  // silent until its gain is set, so no loud first buffer
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) {
      Log::Warning(std::string("Audio: cannot play ") + clip.name() + ": " + Mix_GetError());
      voices_.erase(id);
      return false;
    }
    Mix_Volume(channel, ToMixVolume(gain));
    voices_[id] = Voice{channel, ++generation_[channel]};
    return true;
  }

  int freq_;
  Uint16 format_;
  int channels_;
  WorkerPool* workers_;
  std::vector<uint32_t> generation_;
  std::unordered_map<const AudioClip*, Entry> chunks_;
  std::unordered_map<uint32_t, Voice> voices_;
  std::vector<Waiting> waiting_;
  uint32_t next_voice_ = 0;
  bool warned_full_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudioBackend(WorkerPool* workers) {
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
  Mix_QuerySpec(&freq, &format, &channels);
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kMusicChannels);
  Log::Info(
      "Audio: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
      " at " + std::to_string(freq) + " Hz, " + std::to_string(channels) + " channels");
  return std::make_unique<SdlAudioBackend>(freq, format, channels, workers);
}

std::unique_ptr<AudioBackend> OpenSdlAudioBackend() {
  return OpenSdlAudioBackend(&WorkerPool::Shared());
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

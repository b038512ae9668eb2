#pragma once
// AudioBackend: what the audio service asks of a mixer. Voices are started, re-gained and
// stopped by id; the SDL_mixer backend plays them, the null backend only records them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"

namespace sw {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts a clip at gain 0..1; returns a voice id, or 0 when it cannot be played.
  virtual uint32_t Start(const AudioClip& clip, float gain, bool loop, AudioBus bus) = 0;
  virtual void SetGain(uint32_t voice, float gain) = 0;
  virtual void Stop(uint32_t voice) = 0;
  /// False once a voice has ended or was stopped.
  virtual bool IsPlaying(uint32_t voice) const = 0;
  /// Real time passed since the last call (the null backend ends voices by it).
  virtual void Advance(float /*dt*/) {}
  /// "null" or "sdl_mixer", for the log and the run report.
  virtual const char* name() const = 0;
};

/// The backend used with no sound device: plays nothing and ends each non-looping voice when
/// its clip's length has passed. It keeps the requests made of it only when asked to (tests):
/// a long headless run must not grow with every sound it would have played.
class NullAudioBackend : public AudioBackend {
 public:
  struct Request {
    enum Kind { kStart, kGain, kStop } kind;
    uint32_t voice;
    std::string clip;  // empty for gain and stop
    float gain;
    bool loop;
    AudioBus bus;
  };

  uint32_t Start(const AudioClip& clip, float gain, bool loop, AudioBus bus) override;
  void SetGain(uint32_t voice, float gain) override;
  void Stop(uint32_t voice) override;
  bool IsPlaying(uint32_t voice) const override;
  void Advance(float dt) override;
  const char* name() const override { return "null"; }

  /// Keeps every request from now on, in order (off until asked).
  void RecordRequests(bool on) { recording_ = on; }
  /// Every request made while recording, in order.
  const std::vector<Request>& requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }
  /// Current gain of a live voice, or -1.
  float GainOf(uint32_t voice) const;
  /// Voices still sounding.
  int liveVoices() const { return static_cast<int>(voices_.size()); }

 private:
  struct Live {
    uint32_t id;
    float remaining;  // seconds; ignored when looping
    bool loop;
    float gain;
  };
  void Note(const Request& r) {
    if (recording_) requests_.push_back(r);
  }
  bool recording_ = false;
  std::vector<Request> requests_;
  std::vector<Live> voices_;
  uint32_t next_id_ = 1;
};

}  // namespace sw

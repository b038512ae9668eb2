/*
 * Keeps the registered sources and, in each Update, turns their queued commands into calls on the
 * current backend. After the commands it drops voices that have ended and sets the gains of the
 * rest again from source, bus and mute. The shared state is one static object that starts with a
 * null backend, and a null argument to UseBackend installs another, so there is a backend to call
 * at any time.
 */
#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/loop/engine.h"

namespace sw {
namespace {

struct State {
  std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  std::vector<AudioSource*> sources;
  // Indexed by the AudioBus value, which therefore has to be 0 or 1.
  float bus_volume[2] = {1, 1};
  bool muted = false;
};

State& S() {
  static State state;
  return state;
}

float UnitClamp(float v) {
  return v != v ? 0 : std::clamp(v, 0.f, 1.f);
}  // NaN counts as 0

}  // namespace

// Voices belong to the backend that started them; a new backend starts from silence.
void Audio::ForgetVoices() {
  for (AudioSource* s : S().sources) {
    s->main_voice_ = 0;
    s->one_shots_.clear();
    s->pending_.clear();
    s->playing_ = false;
  }
}

void Audio::Install(Engine& engine) {
  // Unscaled time keeps sound advancing while game time is slowed or stopped.
  engine.AddHook(Engine::Phase::Audio, [] { Audio::Update(Time::unscaledDeltaTime()); });
}

void Audio::Close() {
  UseBackend(std::make_unique<NullAudioBackend>());
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
  // The old backend gets no Stop calls; the assignment below destroys it.
  ForgetVoices();
  S().backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

AudioBackend& Audio::backend() {
  return *S().backend;
}

void Audio::SetBusVolume(AudioBus bus, float volume) {
  S().bus_volume[static_cast<int>(bus)] = UnitClamp(volume);
}

float Audio::BusVolume(AudioBus bus) {
  return S().bus_volume[static_cast<int>(bus)];
}

void Audio::SetMuted(bool muted) {
  S().muted = muted;
}

bool Audio::muted() {
  return S().muted;
}

float Audio::GainFor(const AudioSource& source, float scale) {
  if (S().muted || source.mute) return 0;
  // A one-shot's scale may exceed 1, as the game asks for "full volume" on a quieter source;
  // the product is what must stay within 0..1.
  float scale_ok = scale != scale ? 0 : std::max(scale, 0.f);
  // Volume 0.5 with scale 3 on a bus at 0.5 gives 0.75; limiting the scale to 1 first would give
  // 0.25.
  return UnitClamp(UnitClamp(source.volume) * scale_ok * BusVolume(source.bus));
}

void Audio::Update(float dt) {
  AudioBackend& b = *S().backend;
  // Comes before the commands, so a voice started in this frame is not charged with time that
  // passed before it.
  b.Advance(dt);
  for (AudioSource* s : S().sources) {
    for (const AudioSource::Command& c : s->pending_) {
      switch (c.kind) {
        case AudioSource::Command::kPlay:
          if (s->main_voice_) b.Stop(s->main_voice_);
          // Id 0 means no voice, so a play command without a clip just ends the current one.
          s->main_voice_ = c.clip ? b.Start(*c.clip, GainFor(*s, 1), s->loop, s->bus) : 0;
          break;
        case AudioSource::Command::kStop:
          if (s->main_voice_) b.Stop(s->main_voice_);
          s->main_voice_ = 0;
          // Stop ends the one-shots too, whereas play replaces only the main voice.
          for (auto& v : s->one_shots_) b.Stop(v.id);
          s->one_shots_.clear();
          break;
        case AudioSource::Command::kOneShot:
          if (uint32_t id = b.Start(*c.clip, GainFor(*s, c.scale), false, s->bus))
            s->one_shots_.push_back({id, c.scale});
          break;
      }
    }
    s->pending_.clear();
    // Volumes may change any frame (the options screen moves them live).
    if (s->main_voice_ && !b.IsPlaying(s->main_voice_)) s->main_voice_ = 0;
    if (s->main_voice_) b.SetGain(s->main_voice_, GainFor(*s, 1));
    // One-shots do not count as playing.
    s->playing_ = s->main_voice_ != 0;
    std::erase_if(s->one_shots_, [&](const AudioSource::Voice& v) { return !b.IsPlaying(v.id); });
    for (auto& v : s->one_shots_) b.SetGain(v.id, GainFor(*s, v.scale));
  }
}

void Audio::Register(AudioSource* source) {
  // A source listed twice would be handled twice in each Update.
  if (source->registered_) return;
  source->registered_ = true;
  S().sources.push_back(source);
}

// The list holds plain pointers that Update follows, so a source has to be unregistered before it
// is destroyed. Its voices are stopped here because no later Update will reach them.
void Audio::Unregister(AudioSource* source) {
  if (!source->registered_) return;
  AudioBackend& b = *S().backend;
  if (source->main_voice_) b.Stop(source->main_voice_);
  for (auto& v : source->one_shots_) b.Stop(v.id);
  source->main_voice_ = 0;
  source->one_shots_.clear();
  source->pending_.clear();
  source->playing_ = false;
  source->registered_ = false;
  std::erase(S().sources, source);
}

}  // namespace sw

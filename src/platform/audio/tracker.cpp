#include "platform/audio/tracker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sfx_synth.h"

namespace sw {
namespace {

float Midi(int note) {
  return 440.f * std::exp2(static_cast<float>(note - 69) / 12.f);
}

// Relative loudness of each instrument in the mix.
float Level(Instrument i) {
  switch (i) {
    case Instrument::Bass:
      return 0.5f;
    case Instrument::Lead:
      return 0.36f;
    case Instrument::Arp:
      return 0.2f;
    case Instrument::Pad:
      return 0.2f;
    case Instrument::Kick:
      return 0.85f;
    case Instrument::Snare:
      return 0.42f;
    case Instrument::Hat:
      return 0.12f;
    case Instrument::OpenHat:
      return 0.1f;
  }
  return 0;
}

// Held instruments sound as long as their note and then fade; the rest are struck and ring
// out the same way whatever the note's length.
bool Held(Instrument i) {
  return i == Instrument::Lead || i == Instrument::Pad || i == Instrument::Bass;
}

// The fade that ends a held note after its length.
float Release(Instrument i) {
  switch (i) {
    case Instrument::Pad:
      return 0.45f;
    case Instrument::Bass:
      return 0.03f;
    default:
      return 0.12f;
  }
}

// One voice of an instrument. A held voice is rendered `hold` seconds long at full level; a
// note of any shorter length is its beginning with a release fade (see NoteOf), so one render
// serves every length and tempo.
std::vector<float> RenderVoice(Instrument inst, int note, float hold) {
  SfxParams p;
  p.oversample = 1;  // the instruments are filtered below the point where aliasing tells
  const uint32_t seed = 1u + static_cast<uint32_t>(inst) * 131u + static_cast<uint32_t>(note);
  switch (inst) {
    case Instrument::Bass:
      // Plucked: the filter closes and the level falls while the note is held.
      p.wave = Wave::Saw;
      p.freq = Midi(note);
      p.attack = 0.003f;
      p.sustain = 0;
      p.decay = 1.6f;
      p.lpf_cutoff = 950;
      p.lpf_sweep = -1.5f;
      p.lpf_resonance = 0.35f;
      p.rate_divider = 2;
      return RenderSfx(p, seed);
    case Instrument::Lead:
      p.wave = Wave::Square;
      p.freq = Midi(note);
      p.duty = 0.35f;
      p.vibrato_depth = 0.006f;
      p.vibrato_hz = 5.5f;
      p.attack = 0.012f;
      p.sustain = std::max(0.f, hold - p.attack);
      p.decay = 0;
      p.lpf_cutoff = 3200;
      p.phaser_offset = 0.0015f;
      p.oversample = 2;
      p.rate_divider = 2;  // filtered to 3 kHz, so half rate loses nothing that is heard
      return RenderSfx(p, seed);
    case Instrument::Arp:
      p.wave = Wave::Square;
      p.freq = Midi(note);
      p.duty = 0.2f;
      p.attack = 0.002f;
      p.sustain = 0.015f;
      p.decay = 0.14f;
      p.lpf_cutoff = 2800;
      return RenderSfx(p, seed);
    case Instrument::Pad:
      // One saw with a slowly sweeping phaser gives the drifting width of a choir-like pad;
      // it is dark enough to render at half rate.
      p.wave = Wave::Saw;
      p.freq = Midi(note);
      p.attack = 0.18f;
      p.sustain = std::max(0.f, hold - p.attack);
      p.decay = 0;
      p.lpf_cutoff = 1300;
      p.phaser_offset = 0.002f;
      p.phaser_sweep = 0.0005f;
      p.rate_divider = 2;
      return RenderSfx(p, seed);
    case Instrument::Kick:
      p.wave = Wave::Sine;
      p.freq = 165;
      p.slide = -7;
      p.freq_min = 38;
      p.attack = 0.001f;
      p.sustain = 0.02f;
      p.decay = 0.24f;
      p.punch = 0.6f;
      return RenderSfx(p, seed);
    case Instrument::Snare: {
      p.wave = Wave::Noise;
      p.freq = 1800;
      p.attack = 0.001f;
      p.sustain = 0.01f;
      p.decay = 0.15f;
      p.hpf_cutoff = 450;
      p.lpf_cutoff = 7000;
      std::vector<float> a = RenderSfx(p, seed);
      SfxParams body;
      body.wave = Wave::Triangle;
      body.freq = 190;
      body.slide = -3;
      body.attack = 0.001f;
      body.sustain = 0.01f;
      body.decay = 0.07f;
      body.oversample = 1;
      MixInto(a, RenderSfx(body, seed + 1), 0, 0.8f);
      return a;
    }
    case Instrument::Hat:
    case Instrument::OpenHat:
      p.wave = Wave::Noise;
      p.freq = 9000;
      p.attack = 0.001f;
      p.sustain = 0.004f;
      p.decay = inst == Instrument::Hat ? 0.035f : 0.17f;
      p.hpf_cutoff = 6500;
      return RenderSfx(p, seed);
  }
  return {};
}

using VoiceKey = std::pair<Instrument, int>;

VoiceKey KeyOf(const NoteEvent& e) {
  return {e.instrument, e.instrument >= Instrument::Kick ? 0 : e.note};
}

size_t HeldSamples(const NoteEvent& e, size_t samples_per_step) {
  return static_cast<size_t>(e.length) * samples_per_step;
}

size_t ReleaseSamples(Instrument i) {
  return static_cast<size_t>(Release(i) * static_cast<float>(AudioClip::kSampleRate));
}

// A held note of `held` samples: the voice's beginning, then a linear release.
std::vector<float> NoteOf(const std::vector<float>& voice, Instrument inst, size_t held) {
  const size_t release = ReleaseSamples(inst);
  std::vector<float> n(voice.begin(), voice.begin() + static_cast<std::ptrdiff_t>(
                                                          std::min(voice.size(), held + release)));
  for (size_t i = held; i < n.size(); ++i)
    n[i] *= 1.f - static_cast<float>(i - held) / static_cast<float>(release);
  return n;
}

}  // namespace

size_t Song::SamplesPerStep() const {
  return static_cast<size_t>(std::lround(AudioClip::kSampleRate * 60.0 / (bpm * 4.0)));
}

float Song::Seconds() const {
  return static_cast<float>(LoopSamples()) / static_cast<float>(AudioClip::kSampleRate);
}

void RenderSongs(const std::vector<Song>& songs,
                 const std::function<void(size_t index, std::vector<float>& loop)>& done) {
  // How long each held voice must be to serve its longest note in any of the songs.
  std::map<VoiceKey, size_t> need;
  for (const Song& song : songs)
    for (const NoteEvent& e : song.notes) {
      size_t& n = need[KeyOf(e)];
      if (Held(e.instrument))
        n = std::max(n, HeldSamples(e, song.SamplesPerStep()) + ReleaseSamples(e.instrument));
    }
  // Like a tracker's samples: each voice is synthesised once.
  std::map<VoiceKey, std::vector<float>> voices;
  for (const auto& [key, samples] : need)
    // A margin past the longest note keeps the voice's own ending out of every note, so a
    // voice rendered longer for another song gives the same notes.
    voices.emplace(key, RenderVoice(key.first, key.second,
                                    static_cast<float>(samples) / AudioClip::kSampleRate + 0.05f));

  // One buffer for every song: a minute of floats is large, and fresh pages cost more than
  // clearing old ones.
  std::vector<float> loop;
  for (size_t index = 0; index < songs.size(); ++index) {
    const Song& song = songs[index];
    loop.assign(song.LoopSamples(), 0.f);
    const size_t sps = song.SamplesPerStep();
    if (loop.empty()) {
      done(index, loop);
      continue;
    }
    std::map<std::tuple<Instrument, int, size_t>, std::vector<float>> notes;
    for (const NoteEvent& e : song.notes) {
      const std::vector<float>& voice = voices.at(KeyOf(e));
      const std::vector<float>* sound = &voice;
      if (Held(e.instrument)) {
        const size_t held = HeldSamples(e, sps);
        auto key = std::make_tuple(e.instrument, e.note, held);
        auto it = notes.find(key);
        if (it == notes.end()) it = notes.emplace(key, NoteOf(voice, e.instrument, held)).first;
        sound = &it->second;
      }
      // A step past the end (or before the start) wraps, as the song is a loop.
      const long step = ((e.step % song.steps) + song.steps) % song.steps;
      MixWrapped(loop, *sound, static_cast<size_t>(step) * sps, e.velocity * Level(e.instrument));
    }
    done(index, loop);
  }
}

std::vector<float> RenderSong(const Song& song) {
  std::vector<float> out;
  RenderSongs({song}, [&](size_t, std::vector<float>& loop) { out = std::move(loop); });
  return out;
}

}  // namespace sw

#pragma once
// An sfxr-style synthesiser: one oscillator with an envelope, pitch slides, vibrato, arpeggio,
// duty sweep, filters and a phaser. Times in seconds, pitches in Hz; deterministic for a seed.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sw {

enum class Wave { Square, Saw, Sine, Triangle, Noise };

/// Every knob of one synthesised voice. Defaults give a short plain square beep.
struct SfxParams {
  Wave wave = Wave::Square;
  float freq = 440;         // start pitch, Hz
  float freq_min = 0;       // the sound ends when a falling slide passes this pitch
  float slide = 0;          // octaves per second
  float delta_slide = 0;    // change of slide, octaves per second per second
  float vibrato_depth = 0;  // fraction of the pitch
  float vibrato_hz = 0;
  float arp_mult = 1;  // the pitch is multiplied by this once arp_time has passed
  float arp_time = 0;
  float duty = 0.5f;      // square pulse width 0..1
  float duty_sweep = 0;   // per second
  float repeat_time = 0;  // restarts slide and arpeggio this often (0: never)
  float attack = 0.002f;  // envelope, seconds
  float sustain = 0.05f;
  float punch = 0;  // extra loudness at the start of the sustain, 0..1
  float decay = 0.1f;
  float lpf_cutoff = 0;     // Hz; 0 leaves the low-pass open
  float lpf_sweep = 0;      // octaves per second
  float lpf_resonance = 0;  // 0..1
  float hpf_cutoff = 0;     // Hz; 0 leaves the high-pass open
  float hpf_sweep = 0;      // octaves per second
  float phaser_offset = 0;  // seconds of delay mixed back in (0: off)
  float phaser_sweep = 0;   // seconds per second
  float gain = 1;
  int oversample = 2;    // internal steps per output sample, against aliasing
  int rate_divider = 1;  // 2 renders at half rate and interpolates: for dark, filtered voices
};

/// Renders one voice at 44.1 kHz as floats (roughly -1..1 before mixing).
std::vector<float> RenderSfx(const SfxParams& p, uint32_t seed);

/// Adds src into dst from `offset` samples on, scaled by gain; dst grows as needed.
void MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain = 1);

/// Adds src into a circular buffer (a loop) from `offset`, wrapping past its end.
void MixWrapped(std::vector<float>& loop, const std::vector<float>& src, size_t offset,
                float gain = 1);

/// One voice of a layered sound: rendered with its seed and mixed in `at` seconds from the start
/// at `gain`.
struct SfxLayer {
  SfxParams voice;
  uint32_t seed = 0;
  float at = 0;
  float gain = 1;
};

/// Mixes the layers, in order, into one sound. With loop_seconds > 0 the sound is a loop of
/// that length, and what rings past its end wraps round to its start.
std::vector<float> MixLayers(const std::vector<SfxLayer>& layers, float loop_seconds = 0);

/// The length in seconds of what MixLayers makes of the layers, without rendering them: exact,
/// but for voices that a falling slide ends early, which make it shorter.
float MixSeconds(const std::vector<SfxLayer>& layers, float loop_seconds = 0);

/// Scales to the given peak (below full scale) and converts to 16-bit.
std::vector<int16_t> ToPcm16(const std::vector<float>& v, float peak);
/// The same for a one-shot: the first and last milliseconds are faded first, so it never clicks.
std::vector<int16_t> ToPcm16(std::vector<float> v, float peak, bool fade_ends);

/// Small deterministic generator (xorshift32) so a seed always gives the same sound.
class SynthRandom {
 public:
  explicit SynthRandom(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  /// Uniform in [-1, 1).
  float Signed() { return static_cast<float>(Next() >> 8) * (2.f / 16777216.f) - 1.f; }

 private:
  uint32_t state_;
};

}  // namespace sw

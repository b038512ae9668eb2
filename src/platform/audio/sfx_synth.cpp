/*
 * Turns voice parameters into sample buffers, mixes them, and converts the result to 16-bit.
 * RenderSfx builds one voice sample by sample, MixLayers renders each layer that way and adds it
 * through MixInto for a one-shot or MixWrapped for a loop, and ToPcm16 normalises a finished mix.
 * Working state lives inside each call, so the same parameters and seed repeat the same samples.
 * MixSeconds repeats the length arithmetic of RenderSfx without rendering, so the two must change
 * together.
 */
#include "platform/audio/sfx_synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace sw {
namespace {

constexpr float kPi = 3.14159265358979f;
// Must stay a power of two: the phaser wraps its positions with a mask of kPhaserSize - 1, which
// also brings negative ones back into range.
constexpr int kPhaserSize = 1024;

// A parabolic sine: cheap, smooth, and identical on every run.
float FastSine(float phase01) {
  float x = phase01 * 2.f - 1.f;  // -1..1 over one period, sine is -sin(pi x)
  float y = 4.f * x * (1.f - std::fabs(x));
  // Bends the parabola towards a true sine while leaving 0 and +-1 alone. Phase 0.125 gives 0.75
  // before this step and about 0.708 after it.
  y = 0.225f * (y * std::fabs(y) - y) + y;
  return -y;
}

}  // namespace

std::vector<float> RenderSfx(const SfxParams& p, uint32_t seed) {
  const int div = std::clamp(p.rate_divider, 1, 4);
  const float sr = static_cast<float>(AudioClip::kSampleRate) / static_cast<float>(div);
  const int os = std::max(1, p.oversample);
  const float fs = sr * static_cast<float>(os);
  const float dt = 1.f / sr;
  const float attack = std::max(p.attack, 0.f), sustain = std::max(p.sustain, 0.f),
              decay = std::max(p.decay, 0.f);
  // The extra sample keeps the result from being empty even when all three times are zero. The
  // defaults give 0.152 s * 44100 = 6703, plus 1.
  const size_t total = static_cast<size_t>((attack + sustain + decay) * sr) + 1;
  std::vector<float> out;
  out.reserve(total);

  SynthRandom rng(seed);
  float noise[32];
  // Filled before the loop because the first period is read before any phase wrap refills it.
  for (float& n : noise) n = rng.Signed();

  float phase = 0;
  // Pitch moves multiplicatively; without a delta slide the per-sample ratio is constant, so
  // exp2 runs only when the slide itself changes.
  float slide = p.slide, pitch = 1;
  float slide_ratio = std::exp2(slide * dt);
  float arp = 1, arp_clock = 0, repeat_clock = 0;
  float vib_phase = 0;
  const float vib_step = p.vibrato_hz * dt;
  float duty = p.duty;
  float lpf = p.lpf_cutoff, hpf = p.hpf_cutoff;
  const float lpf_ratio = std::exp2(p.lpf_sweep * dt), hpf_ratio = std::exp2(p.hpf_sweep * dt);
  // sin(x) for the small angles the filter allows (x < 0.41): error below 1e-4.
  auto svf_coefficient = [&](float cutoff) {
    float x = kPi * cutoff / fs;
    return 2.f * (x - x * x * x * (1.f / 6.f));
  };
  float lf = p.lpf_cutoff > 0 ? svf_coefficient(std::clamp(lpf, 20.f, fs * 0.13f)) : 0;
  float hf = p.hpf_cutoff > 0 ? 1.f / (1.f + 2.f * kPi * std::clamp(hpf, 5.f, fs * 0.2f) / fs) : 0;
  float low = 0, band = 0;  // state-variable low-pass
  float hp_prev_in = 0, hp_out = 0;
  float phaser[kPhaserSize] = {};
  float phaser_delay = p.phaser_offset * sr;
  int phaser_pos = 0;
  // Damping from Butterworth (no resonance) down to a near-ringing 0.1.
  const float q = 1.414f - 1.314f * std::clamp(p.lpf_resonance, 0.f, 1.f);
  const float sustain_end = attack + sustain;
  const float inv_attack = attack > 0 ? 1.f / attack : 0.f;
  // The floors here and below avoid dividing by zero when a stage has no length.
  const float inv_sustain = 1.f / std::max(sustain, 1e-6f);
  const float inv_decay = 1.f / std::max(decay, 1e-6f);

  for (size_t i = 0; i < total; ++i) {
    const float t = static_cast<float>(i) * dt;
    // Envelope: linear attack, sustain with an optional punch, linear decay.
    float env;
    // A punch of 0.5 starts the sustain at 2.0 and falls linearly to 1.0, where the decay takes
    // over.
    if (t < attack)
      env = t * inv_attack;
    else if (t < sustain_end)
      env = 1.f + 2.f * p.punch * (1.f - (t - attack) * inv_sustain);
    else
      env = std::max(0.f, 1.f - (t - sustain_end) * inv_decay);

    // Only pitch, slide and arpeggio restart; the envelope, duty, filters and oscillator phase run
    // on.
    if (p.repeat_time > 0 && (repeat_clock += dt) >= p.repeat_time) {
      repeat_clock = 0;
      pitch = 1;
      slide = p.slide;
      slide_ratio = std::exp2(slide * dt);
      arp = 1;
      arp_clock = 0;
    }
    // arp == 1 doubles as the mark that the jump is still to come, so it happens once until a
    // repeat resets it.
    if (p.arp_time > 0 && arp == 1 && (arp_clock += dt) >= p.arp_time) arp = p.arp_mult;
    if (p.delta_slide != 0) {
      slide += p.delta_slide * dt;
      slide_ratio = std::exp2(slide * dt);
    }
    pitch *= slide_ratio;
    float freq = p.freq * pitch * arp;
    if (p.vibrato_depth > 0) {
      vib_phase += vib_step;
      // Dropping the whole part keeps the phase within the single period FastSine expects.
      vib_phase -= static_cast<float>(static_cast<int>(vib_phase));
      freq *= 1.f + p.vibrato_depth * FastSine(vib_phase);
    }
    // Tested after arpeggio and vibrato, so a dip from either can end the voice too. The output is
    // then shorter than total.
    if (p.freq_min > 0 && freq < p.freq_min) break;
    // Keeps the pitch below half the internal rate, so the phase passes at most one wrap per step.
    freq = std::min(freq, fs * 0.45f);
    if (p.duty_sweep != 0) duty = std::clamp(duty + p.duty_sweep * dt, 0.02f, 0.98f);

    if (p.lpf_cutoff > 0 && p.lpf_sweep != 0) {
      // The filter stays stable up to about 0.13 of its own rate.
      lpf = std::clamp(lpf * lpf_ratio, 20.f, fs * 0.13f);
      lf = svf_coefficient(lpf);
    }
    if (p.hpf_cutoff > 0 && p.hpf_sweep != 0) {
      hpf = std::clamp(hpf * hpf_ratio, 5.f, fs * 0.2f);
      hf = 1.f / (1.f + 2.f * kPi * hpf / fs);
    }

    const float step = freq / fs;
    float acc = 0;
    for (int s = 0; s < os; ++s) {
      phase += step;
      if (phase >= 1.f) {
        phase -= std::floor(phase);
        if (p.wave == Wave::Noise)
          for (float& n : noise) n = rng.Signed();
      }
      float v = 0;
      switch (p.wave) {
        // Centred on zero whatever the duty, so a narrow pulse carries no offset.
        case Wave::Square:
          // With duty 0.2 the levels are 0.96 and -0.24, which average to zero over a period.
          v = (phase < duty ? 0.6f : -0.6f) - 0.6f * (2.f * duty - 1.f);
          break;
        case Wave::Saw:
          v = 0.8f * (1.f - 2.f * phase);
          break;
        case Wave::Sine:
          v = FastSine(phase);
          break;
        case Wave::Triangle:
          v = phase < 0.5f ? 4.f * phase - 1.f : 3.f - 4.f * phase;
          break;
        case Wave::Noise:
          // One period steps through all 32 values, so the pitch sets how fast the noise changes.
          v = noise[static_cast<int>(phase * 32.f) & 31];
          break;
      }
      // Both filters run at the oversampled rate, before averaging. The order matters: low uses
      // the previous band, and high uses the new low.
      if (p.lpf_cutoff > 0) {
        low += lf * band;
        float high = v - low - q * band;
        band += lf * high;
        v = low;
      }
      if (p.hpf_cutoff > 0) {
        hp_out = hf * (hp_out + v - hp_prev_in);
        hp_prev_in = v;
        v = hp_out;
      }
      acc += v;
    }
    float v = acc / static_cast<float>(os);

    if (p.phaser_offset > 0) {
      phaser[phaser_pos & (kPhaserSize - 1)] = v;
      // The sweep needs no dt: seconds per second equals samples per sample. The clamp keeps the
      // read behind the sample just written and inside the buffer.
      phaser_delay = std::clamp(phaser_delay + p.phaser_sweep, 1.f, kPhaserSize - 2.f);
      // The buffer holds the dry signal, so this is a single echo without feedback, and silence
      // until the delay has filled.
      v += phaser[(phaser_pos - static_cast<int>(phaser_delay)) & (kPhaserSize - 1)];
      ++phaser_pos;
    }
    out.push_back(v * env * p.gain);
  }
  if (div == 1) return out;
  // Back to the output rate by linear interpolation; these voices hold little above 2 kHz.
  std::vector<float> up(out.size() * static_cast<size_t>(div));
  for (size_t i = 0; i < out.size(); ++i) {
    // The last sample slides towards zero. With div 2, neighbours 0.4 and 0.8 become 0.4, 0.6, and
    // so on.
    const float a = out[i], b = i + 1 < out.size() ? out[i + 1] : 0.f;
    for (int k = 0; k < div; ++k)
      up[i * static_cast<size_t>(div) + static_cast<size_t>(k)] =
          a + (b - a) * static_cast<float>(k) / static_cast<float>(div);
  }
  return up;
}

namespace {

// d += s * gain in blocks of eight, which the compiler turns into vector adds at -O2.
void AddScaled(float* __restrict d, const float* __restrict s, size_t n, float gain) {
  // The two buffers must not overlap, as __restrict promises the compiler.
  size_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (size_t k = 0; k < 8; ++k) d[i + k] += s[i + k] * gain;
  for (; i < n; ++i) d[i] += s[i] * gain;
}

}  // namespace

void MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain) {
  // Growing comes before data() is taken, since a resize may move the buffer. A dst of 100 with 50
  // samples at offset 80 becomes 130 long.
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.f);
  AddScaled(dst.data() + offset, src.data(), src.size(), gain);
}

std::vector<float> MixLayers(const std::vector<SfxLayer>& layers, float loop_seconds) {
  auto at = [](float seconds) {
    return static_cast<size_t>(seconds * static_cast<float>(AudioClip::kSampleRate));
  };
  // A loop has its full length from the start and never grows; a one-shot starts empty and MixInto
  // extends it.
  std::vector<float> out(loop_seconds > 0 ? at(loop_seconds) : 0, 0.f);
  for (const SfxLayer& l : layers) {
    if (loop_seconds > 0)
      MixWrapped(out, RenderSfx(l.voice, l.seed), at(l.at), l.gain);
    else
      MixInto(out, RenderSfx(l.voice, l.seed), at(l.at), l.gain);
  }
  return out;
}

float MixSeconds(const std::vector<SfxLayer>& layers, float loop_seconds) {
  const auto rate = static_cast<float>(AudioClip::kSampleRate);
  if (loop_seconds > 0) return static_cast<float>(static_cast<size_t>(loop_seconds * rate)) / rate;
  size_t longest = 0;
  for (const SfxLayer& l : layers) {
    const SfxParams& p = l.voice;
    // As RenderSfx counts its samples, at its own rate, then back to the output rate.
    const size_t div = static_cast<size_t>(std::clamp(p.rate_divider, 1, 4));
    const float sr = rate / static_cast<float>(div);
    const float span = std::max(p.attack, 0.f) + std::max(p.sustain, 0.f) + std::max(p.decay, 0.f);
    // The defaults at divider 2 give 3351 + 1 samples, doubled to 6704.
    const size_t voice = (static_cast<size_t>(span * sr) + 1) * div;
    longest = std::max(longest, static_cast<size_t>(l.at * rate) + voice);
  }
  return static_cast<float>(longest) / rate;
}

void MixWrapped(std::vector<float>& loop, const std::vector<float>& src, size_t offset,
                float gain) {
  const size_t n = loop.size();
  // Must precede the modulo, which would divide by zero on an empty loop.
  if (n == 0) return;
  size_t pos = offset % n, i = 0;
  while (i < src.size()) {
    // A source longer than the loop laps it: 250 samples at offset 130 in a loop of 100 go in as
    // runs of 70, 100 and 80.
    size_t run = std::min(src.size() - i, n - pos);
    AddScaled(loop.data() + pos, src.data() + i, run, gain);
    i += run;
    pos = 0;
  }
}

std::vector<int16_t> ToPcm16(std::vector<float> v, float peak, bool fade_ends) {
  if (fade_ends) {
    // Half the length at most, so the two ramps never overlap on very short sounds.
    const size_t fade = std::min<size_t>(v.size() / 2, AudioClip::kSampleRate / 500);  // 2 ms
    for (size_t i = 0; i < fade; ++i) {
      float g = static_cast<float>(i) / static_cast<float>(fade);
      v[i] *= g;
      v[v.size() - 1 - i] *= g;
    }
  }
  // v is the faded copy, and this picks the two-argument overload, so the peak is measured after
  // the fade.
  return ToPcm16(v, peak);
}

std::vector<int16_t> ToPcm16(const std::vector<float>& v, float peak) {
  const size_t n = v.size();
  const float* src = v.data();
  // Blocks of eight keep both passes in vector registers.
  float lanes[8] = {};
  size_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (size_t k = 0; k < 8; ++k) lanes[k] = std::max(lanes[k], std::fabs(src[i + k]));
  float max = 0;
  for (float l : lanes) max = std::max(max, l);
  for (; i < n; ++i) max = std::max(max, std::fabs(src[i]));
  // Quiet input is raised as well as loud input lowered, and pure silence gets scale 0 instead of
  // a division by zero.
  const float scale = max > 0 ? std::min(peak, 0.99f) * 32767.f / max : 0.f;
  std::vector<int16_t> pcm(n);
  int16_t* dst = pcm.data();
  // The scaled value stays within +-32767, so rounding half away from zero is a plain add.
  auto convert = [scale](float x) {
    x *= scale;
    // The cast truncates towards zero, so -3.6 becomes -4.1 and then -4.
    return static_cast<int16_t>(static_cast<int>(x + (x >= 0 ? 0.5f : -0.5f)));
  };
  i = 0;
  for (; i + 8 <= n; i += 8)
    for (size_t k = 0; k < 8; ++k) dst[i + k] = convert(src[i + k]);
  for (; i < n; ++i) dst[i] = convert(src[i]);
  return pcm;
}

}  // namespace sw

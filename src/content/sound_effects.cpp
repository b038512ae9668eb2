#include "content/sound_effects.h"

#include <cmath>
#include <vector>

#include "platform/audio/sfx_synth.h"
#include "platform/audio/sound_bank.h"

namespace sw::content {
namespace {

// One effect: its voices, each with its seed, start and gain, mixed in order.
struct SoundRecipe {
  const char* name;
  float loop_seconds;  // 0 for a one-shot; else a loop of that length (footsteps, ambience)
  std::vector<SfxLayer> layers;
};

// A voice of given wave, pitch and envelope; `knobs` sets the others, so a layer of a recipe
// stays short (designated fields go in the order SfxParams declares them).
SfxParams Voice(Wave wave, float freq, float sustain, float decay, SfxParams knobs = {}) {
  knobs.wave = wave;
  knobs.freq = freq;
  knobs.sustain = sustain;
  knobs.decay = decay;
  return knobs;
}

float Midi(float note) {
  return 440.f * std::exp2((note - 69.f) / 12.f);
}

uint32_t Seed(int seed) {
  return static_cast<uint32_t>(seed);
}

// A bright bell-like note for jingles: a sine with a soft square an octave up.
void Bell(std::vector<SfxLayer>& out, float note, float at, float len, float gain, int seed) {
  out.push_back(
      {Voice(Wave::Sine, Midi(note), len * 0.3f, len * 0.7f,
             {.vibrato_depth = 0.004f, .vibrato_hz = 5.5f, .punch = 0.3f, .oversample = 1}),
       Seed(seed), at, gain});
  out.push_back(
      {Voice(Wave::Square, Midi(note + 12), 0.01f, len * 0.5f, {.duty = 0.25f, .lpf_cutoff = 4000}),
       Seed(seed + 1), at, gain * 0.25f});
}

std::vector<SfxLayer> HealOrb() {
  std::vector<SfxLayer> out;
  const float notes[] = {76, 81, 88};  // E5 A5 E6: a rising fourth and fifth
  for (int i = 0; i < 3; ++i)
    out.push_back({Voice(Wave::Triangle, Midi(notes[i]), 0.03f, 0.16f,
                         {.vibrato_depth = 0.01f, .vibrato_hz = 9}),
                   Seed(141 + i), 0.055f * i, 1.f - 0.15f * i});
  return out;
}

// Transcendence: a minor arpeggio that resolves to a bright major chord, held and shimmering.
std::vector<SfxLayer> Transcend() {
  std::vector<SfxLayer> out;
  const float run[] = {57, 60, 64, 69, 72, 76};  // A minor, climbing two octaves
  for (int i = 0; i < 6; ++i) Bell(out, run[i], 0.09f * i, 0.35f, 0.7f, 171 + 2 * i);
  const float chord[] = {69, 73, 76, 81};  // A major: the minor third lifted
  for (int i = 0; i < 4; ++i) {
    out.push_back({Voice(Wave::Saw, Midi(chord[i]), 0.9f, 0.9f,
                         {.vibrato_depth = 0.005f,
                          .vibrato_hz = 5 + i * 0.4f,
                          .attack = 0.06f,
                          .lpf_cutoff = 2600,
                          .oversample = 1,
                          .rate_divider = 2}),
                   Seed(191 + i), 0.55f, 0.35f});
    Bell(out, chord[i] + 12, 0.55f + 0.03f * i, 1.2f, 0.35f, 201 + 2 * i);
  }
  return out;
}

// A C E G A: the wave is done, the shop opens.
std::vector<SfxLayer> EndWave() {
  std::vector<SfxLayer> out;
  const float notes[] = {69, 72, 76, 79, 81};
  const float times[] = {0, 0.08f, 0.16f, 0.24f, 0.36f};
  for (int i = 0; i < 5; ++i)
    Bell(out, notes[i], times[i], i == 4 ? 0.6f : 0.22f, 0.8f, 211 + 2 * i);
  return out;
}

// Falling to the tonic, each note doubled an octave down.
std::vector<SfxLayer> GameOver() {
  std::vector<SfxLayer> out;
  const float notes[] = {64, 62, 60, 59, 57};
  for (int i = 0; i < 5; ++i) {
    const bool last = i == 4;
    const float sustain = last ? 0.6f : 0.2f, decay = last ? 0.9f : 0.15f;
    out.push_back({Voice(Wave::Saw, Midi(notes[i]), sustain, decay,
                         {.vibrato_depth = 0.006f,
                          .vibrato_hz = 5,
                          .attack = 0.02f,
                          .lpf_cutoff = 1400,
                          .lpf_sweep = last ? -1.f : 0.f,
                          .oversample = 1,
                          .rate_divider = 2}),
                   Seed(231 + i), 0.3f * i});
    out.push_back({Voice(Wave::Triangle, Midi(notes[i] - 12), sustain, decay, {.attack = 0.02f}),
                   Seed(241 + i), 0.3f * i, 0.6f});
  }
  return out;
}

std::vector<SfxLayer> BuyCard() {
  std::vector<SfxLayer> out = {
      {Voice(Wave::Square, 990, 0.05f, 0.25f,
             {.arp_mult = 1.5f, .arp_time = 0.06f, .duty = 0.35f, .punch = 0.4f}),
       251}};
  Bell(out, 88, 0.06f, 0.3f, 0.4f, 252);
  return out;
}

// Ticks of a spinning wheel, then a rising blip.
std::vector<SfxLayer> Reroll() {
  std::vector<SfxLayer> out;
  for (int i = 0; i < 5; ++i)
    out.push_back({Voice(Wave::Noise, 2500.f + 400 * i, 0.005f, 0.03f, {.hpf_cutoff = 1500}),
                   Seed(261 + i), 0.045f * i, 0.6f});
  out.push_back(
      {Voice(Wave::Square, 500, 0.04f, 0.12f, {.slide = 3, .duty = 0.25f}), 270, 0.22f, 0.8f});
  return out;
}

// Two soft steps on packed earth; the tail of the second wraps into the start of the loop.
std::vector<SfxLayer> Footsteps() {
  std::vector<SfxLayer> out;
  for (int i = 0; i < 2; ++i) {
    out.push_back(
        {Voice(Wave::Noise, 500.f - 60 * i, 0.01f, 0.09f, {.attack = 0.004f, .lpf_cutoff = 900}),
         Seed(311 + i), 0.31f * i});
    out.push_back({Voice(Wave::Sine, 90, 0.01f, 0.06f, {.slide = -2, .attack = 0.003f}),
                   Seed(321 + i), 0.31f * i, 0.6f});
  }
  return out;
}

// Night air over the arena: slow wind and distant crickets.
std::vector<SfxLayer> AmbientNight() {
  std::vector<SfxLayer> out;
  // Overlapping long wind swells, each fading in and out, so the loop has no seam. Below 600 Hz
  // a quarter rate is plenty.
  for (int i = 0; i < 4; ++i)
    out.push_back({Voice(Wave::Noise, 300.f + 40 * i, 1.2f, 2.4f,
                         {.attack = 2.4f,
                          .lpf_cutoff = 380.f + 60 * i,
                          .lpf_resonance = 0.5f,
                          .oversample = 1,
                          .rate_divider = 4}),
                   Seed(331 + i), 2.f * i, 0.7f});
  const float chirps[] = {0.4f, 0.55f, 2.9f, 3.05f, 3.2f, 5.6f, 5.75f, 7.1f};
  for (int i = 0; i < 8; ++i)
    out.push_back({Voice(Wave::Sine, 4400.f + 90 * (i % 3), 0.03f, 0.04f,
                         {.vibrato_depth = 0.03f, .vibrato_hz = 60, .attack = 0.01f}),
                   Seed(341 + i), chirps[i], 0.12f});
  return out;
}

// Every effect in gallery order, one record a sound: its name, its loop length (0 for a
// one-shot), then its layers, each a voice with its seed, start and gain. Shots have one colour
// per staff kind; hits, hurts and deaths lean on noise; pickups and the shop ring.
const std::vector<SoundRecipe>& Recipes() {
  using W = Wave;
  // clang-format off
  static const std::vector<SoundRecipe> recipes = {
    {"ShotNormalSfx", 0, {
        {Voice(W::Square, 1100, 0.03f, 0.13f, {.slide = -3.5f, .duty = 0.3f, .duty_sweep = 1.5f,
                                               .lpf_cutoff = 7000, .hpf_cutoff = 250}), 11},
        {Voice(W::Sine, 2200, 0.01f, 0.09f, {.slide = -2}), 12, 0, 0.4f}}},
    {"ShotExplosiveSfx", 0, {
        {Voice(W::Saw, 420, 0.04f, 0.2f, {.slide = -2.5f, .lpf_cutoff = 2500, .lpf_sweep = -2}),
         21},
        {Voice(W::Noise, 900, 0.02f, 0.22f, {.slide = -1.5f, .lpf_cutoff = 3000}), 22, 0, 0.6f}}},
    {"ShotThunderSfx", 0, {
        {Voice(W::Square, 1300, 0.06f, 0.12f, {.arp_mult = 0.5f, .arp_time = 0.015f, .duty = 0.2f,
                                               .repeat_time = 0.03f, .lpf_cutoff = 6000}),
         31, 0, 0.6f},
        {Voice(W::Noise, 4000, 0.03f, 0.14f, {.vibrato_depth = 0.5f, .vibrato_hz = 40,
                                              .hpf_cutoff = 1500}), 32}}},
    {"ShotRandomSfx", 0, {
        {Voice(W::Sine, 700, 0.06f, 0.14f, {.slide = 1.2f, .vibrato_depth = 0.25f, .vibrato_hz = 28,
                                            .arp_mult = 1.5f, .arp_time = 0.05f}), 41},
        {Voice(W::Triangle, 350, 0.04f, 0.12f, {.slide = 2}), 42, 0.02f, 0.5f}}},
    {"EnemyShotSfx", 0, {
        {Voice(W::Square, 320, 0.03f, 0.15f, {.slide = -1.8f, .lpf_cutoff = 1800,
                                              .lpf_resonance = 0.4f}), 51}}},
    {"HitEnemySfx", 0, {
        {Voice(W::Noise, 1400, 0.01f, 0.08f, {.lpf_cutoff = 5000}), 61},
        {Voice(W::Square, 240, 0.01f, 0.09f, {.slide = -4, .punch = 0.5f}), 62, 0, 0.7f}}},
    {"HitProjectileSfx", 0, {
        {Voice(W::Sine, 650, 0.005f, 0.07f, {.slide = -5}), 71},
        {Voice(W::Noise, 3000, 0.005f, 0.04f, {.hpf_cutoff = 2000}), 72, 0, 0.4f}}},
    {"HurtSfx", 0, {
        {Voice(W::Square, 440, 0.04f, 0.22f, {.slide = -2.2f, .vibrato_depth = 0.08f,
                                              .vibrato_hz = 18, .punch = 0.6f, .lpf_cutoff = 3200}),
         81},
        {Voice(W::Noise, 800, 0.02f, 0.12f, {.lpf_cutoff = 2500}), 82, 0, 0.5f}}},
    {"EnemyDeathSfx", 0, {
        {Voice(W::Saw, 520, 0.05f, 0.35f, {.slide = -2.5f, .delta_slide = -3, .lpf_cutoff = 3000,
                                           .phaser_offset = 0.002f, .phaser_sweep = 0.05f}), 91},
        {Voice(W::Noise, 600, 0.03f, 0.25f, {.lpf_cutoff = 1800, .lpf_sweep = -2}), 92, 0, 0.6f}}},
    {"ShieldUpSfx", 0, {
        {Voice(W::Sine, 380, 0.12f, 0.3f, {.slide = 2.5f, .attack = 0.03f, .phaser_offset = 0.003f,
                                           .phaser_sweep = 0.08f}), 101},
        {Voice(W::Triangle, 760, 0.1f, 0.25f, {.slide = 2.5f, .vibrato_depth = 0.02f,
                                               .vibrato_hz = 12, .attack = 0.05f}),
         102, 0.04f, 0.5f}}},
    {"ShieldBreakSfx", 0, {
        {Voice(W::Noise, 5000, 0.02f, 0.32f, {.hpf_cutoff = 2500}), 111},
        {Voice(W::Square, 1900, 0.04f, 0.25f, {.slide = -1, .arp_mult = 0.7f, .arp_time = 0.02f,
                                               .duty = 0.15f, .repeat_time = 0.045f}),
         112, 0, 0.5f}}},
    // A crack, then the rumble.
    {"ThunderSfx", 0, {
        {Voice(W::Noise, 6000, 0.03f, 0.18f, {.punch = 1, .hpf_cutoff = 1200}), 121},
        {Voice(W::Noise, 120, 0.2f, 1.2f, {.slide = -0.4f, .attack = 0.02f, .lpf_cutoff = 700,
                                           .lpf_sweep = -1}), 122, 0.02f, 1.2f}}},
    {"ExplosionSfx", 0, {
        {Voice(W::Noise, 160, 0.08f, 0.9f, {.slide = -0.8f, .punch = 0.8f, .lpf_cutoff = 1600,
                                            .lpf_sweep = -1.2f}), 131},
        {Voice(W::Sine, 110, 0.03f, 0.35f, {.slide = -2.5f, .punch = 0.5f}), 132, 0, 0.9f}}},
    {"HealOrbSfx", 0, HealOrb()},
    {"SoulOrbSfx", 0, {
        {Voice(W::Sine, Midi(74), 0.08f, 0.4f, {.vibrato_depth = 0.015f, .vibrato_hz = 6,
                                                .arp_mult = 1.5f, .arp_time = 0.08f,
                                                .attack = 0.01f, .phaser_offset = 0.004f,
                                                .phaser_sweep = -0.05f}),
         151},
        {Voice(W::Noise, 7000, 0.05f, 0.3f, {.hpf_cutoff = 5000}), 152, 0, 0.15f}}},
    {"SoulRaySfx", 0, {
        {Voice(W::Saw, 220, 0.55f, 0.4f, {.vibrato_depth = 0.03f, .vibrato_hz = 8, .attack = 0.05f,
                                          .lpf_cutoff = 600, .lpf_sweep = 2, .lpf_resonance = 0.6f,
                                          .phaser_offset = 0.001f, .phaser_sweep = 0.02f}), 161},
        {Voice(W::Sine, 880, 0.5f, 0.4f, {.vibrato_depth = 0.01f, .vibrato_hz = 5, .attack = 0.1f}),
         162, 0, 0.3f}}},
    {"TranscendSfx", 0, Transcend()},
    {"EndWaveSfx", 0, EndWave()},
    {"GameOverSfx", 0, GameOver()},
    {"BuyCardSfx", 0, BuyCard()},
    {"RerollSfx", 0, Reroll()},
    {"JumpSfx", 0, {
        {Voice(W::Square, 300, 0.03f, 0.18f, {.slide = 2.6f, .duty = 0.4f, .lpf_cutoff = 5000}),
         281}}},
    {"FootstepsSfx", 0.62f, Footsteps()},
    {"AmbientNightSfx", 8, AmbientNight()},
    {"ButtonSelectSfx", 0, {{Voice(W::Sine, 1250, 0.005f, 0.045f, {.hpf_cutoff = 300}), 291}}},
    {"ButtonClickSfx", 0, {
        {Voice(W::Square, 820, 0.01f, 0.08f, {.arp_mult = 1.5f, .arp_time = 0.02f, .duty = 0.3f,
                                              .lpf_cutoff = 5000}), 301}}},
  };
  // clang-format on
  return recipes;
}

}  // namespace

void RegisterSoundEffects() {
  for (const SoundRecipe& r : Recipes())
    SoundBank::RegisterEffect(
        r.name, r.loop_seconds > 0, [&r] { return MixLayers(r.layers, r.loop_seconds); },
        MixSeconds(r.layers, r.loop_seconds));
}

}  // namespace sw::content

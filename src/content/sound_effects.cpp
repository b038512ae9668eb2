#include "content/sound_effects.h"

#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sfx_synth.h"
#include "platform/audio/sound_bank.h"

namespace sw::content {
namespace {

constexpr float kRate = AudioClip::kSampleRate;

size_t At(float seconds) {
  return static_cast<size_t>(seconds * kRate);
}
float Midi(float note) {
  return 440.f * std::exp2((note - 69.f) / 12.f);
}

// A voice of given wave, pitch and envelope; the recipes adjust the rest field by field.
SfxParams Voice(Wave w, float freq, float sustain, float decay) {
  SfxParams p;
  p.wave = w;
  p.freq = freq;
  p.sustain = sustain;
  p.decay = decay;
  return p;
}

void Add(std::vector<float>& out, const SfxParams& p, uint32_t seed, float at = 0, float gain = 1) {
  MixInto(out, RenderSfx(p, seed), At(at), gain);
}

// A bright bell-like note for jingles: a sine with a soft square an octave up.
void Bell(std::vector<float>& out, float note, float at, float len, float gain, uint32_t seed) {
  SfxParams a = Voice(Wave::Sine, Midi(note), len * 0.3f, len * 0.7f);
  a.vibrato_depth = 0.004f;
  a.vibrato_hz = 5.5f;
  a.punch = 0.3f;
  a.oversample = 1;  // a sine has nothing to alias
  Add(out, a, seed, at, gain);
  SfxParams b = Voice(Wave::Square, Midi(note + 12), 0.01f, len * 0.5f);
  b.duty = 0.25f;
  b.lpf_cutoff = 4000;
  Add(out, b, seed + 1, at, gain * 0.25f);
}

// Shots: one colour per staff kind.
std::vector<float> ShotNormal() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Square, 1100, 0.03f, 0.13f);
  p.slide = -3.5f;
  p.duty = 0.3f;
  p.duty_sweep = 1.5f;
  p.lpf_cutoff = 7000;
  p.hpf_cutoff = 250;
  Add(out, p, 11);
  SfxParams s = Voice(Wave::Sine, 2200, 0.01f, 0.09f);
  s.slide = -2;
  Add(out, s, 12, 0, 0.4f);
  return out;
}

std::vector<float> ShotExplosive() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Saw, 420, 0.04f, 0.2f);
  p.slide = -2.5f;
  p.lpf_cutoff = 2500;
  p.lpf_sweep = -2;
  Add(out, p, 21);
  SfxParams n = Voice(Wave::Noise, 900, 0.02f, 0.22f);
  n.lpf_cutoff = 3000;
  n.slide = -1.5f;
  Add(out, n, 22, 0, 0.6f);
  return out;
}

std::vector<float> ShotThunder() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Square, 1300, 0.06f, 0.12f);
  p.arp_mult = 0.5f;
  p.arp_time = 0.015f;
  p.repeat_time = 0.03f;
  p.duty = 0.2f;
  p.lpf_cutoff = 6000;
  Add(out, p, 31, 0, 0.6f);
  SfxParams n = Voice(Wave::Noise, 4000, 0.03f, 0.14f);
  n.hpf_cutoff = 1500;
  n.vibrato_depth = 0.5f;
  n.vibrato_hz = 40;
  Add(out, n, 32);
  return out;
}

std::vector<float> ShotRandom() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Sine, 700, 0.06f, 0.14f);
  p.vibrato_depth = 0.25f;
  p.vibrato_hz = 28;
  p.arp_mult = 1.5f;
  p.arp_time = 0.05f;
  p.slide = 1.2f;
  Add(out, p, 41);
  SfxParams q = Voice(Wave::Triangle, 350, 0.04f, 0.12f);
  q.slide = 2;
  Add(out, q, 42, 0.02f, 0.5f);
  return out;
}

std::vector<float> EnemyShot() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Square, 320, 0.03f, 0.15f);
  p.slide = -1.8f;
  p.lpf_cutoff = 1800;
  p.lpf_resonance = 0.4f;
  Add(out, p, 51);
  return out;
}

std::vector<float> HitEnemy() {
  std::vector<float> out;
  SfxParams n = Voice(Wave::Noise, 1400, 0.01f, 0.08f);
  n.lpf_cutoff = 5000;
  Add(out, n, 61);
  SfxParams t = Voice(Wave::Square, 240, 0.01f, 0.09f);
  t.slide = -4;
  t.punch = 0.5f;
  Add(out, t, 62, 0, 0.7f);
  return out;
}

std::vector<float> HitProjectile() {
  std::vector<float> out;
  SfxParams s = Voice(Wave::Sine, 650, 0.005f, 0.07f);
  s.slide = -5;
  Add(out, s, 71);
  SfxParams n = Voice(Wave::Noise, 3000, 0.005f, 0.04f);
  n.hpf_cutoff = 2000;
  Add(out, n, 72, 0, 0.4f);
  return out;
}

std::vector<float> Hurt() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Square, 440, 0.04f, 0.22f);
  p.slide = -2.2f;
  p.punch = 0.6f;
  p.vibrato_depth = 0.08f;
  p.vibrato_hz = 18;
  p.lpf_cutoff = 3200;
  Add(out, p, 81);
  SfxParams n = Voice(Wave::Noise, 800, 0.02f, 0.12f);
  n.lpf_cutoff = 2500;
  Add(out, n, 82, 0, 0.5f);
  return out;
}

std::vector<float> EnemyDeath() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Saw, 520, 0.05f, 0.35f);
  p.slide = -2.5f;
  p.delta_slide = -3;
  p.phaser_offset = 0.002f;
  p.phaser_sweep = 0.05f;
  p.lpf_cutoff = 3000;
  Add(out, p, 91);
  SfxParams n = Voice(Wave::Noise, 600, 0.03f, 0.25f);
  n.lpf_cutoff = 1800;
  n.lpf_sweep = -2;
  Add(out, n, 92, 0, 0.6f);
  return out;
}

std::vector<float> ShieldUp() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Sine, 380, 0.12f, 0.3f);
  p.slide = 2.5f;
  p.phaser_offset = 0.003f;
  p.phaser_sweep = 0.08f;
  p.attack = 0.03f;
  Add(out, p, 101);
  SfxParams t = Voice(Wave::Triangle, 760, 0.1f, 0.25f);
  t.slide = 2.5f;
  t.vibrato_depth = 0.02f;
  t.vibrato_hz = 12;
  t.attack = 0.05f;
  Add(out, t, 102, 0.04f, 0.5f);
  return out;
}

std::vector<float> ShieldBreak() {
  std::vector<float> out;
  SfxParams n = Voice(Wave::Noise, 5000, 0.02f, 0.32f);
  n.hpf_cutoff = 2500;
  Add(out, n, 111);
  SfxParams g = Voice(Wave::Square, 1900, 0.04f, 0.25f);
  g.arp_mult = 0.7f;
  g.arp_time = 0.02f;
  g.repeat_time = 0.045f;
  g.duty = 0.15f;
  g.slide = -1;
  Add(out, g, 112, 0, 0.5f);
  return out;
}

std::vector<float> Thunder() {
  std::vector<float> out;
  SfxParams crack = Voice(Wave::Noise, 6000, 0.03f, 0.18f);
  crack.hpf_cutoff = 1200;
  crack.punch = 1;
  Add(out, crack, 121);
  SfxParams rumble = Voice(Wave::Noise, 120, 0.2f, 1.2f);
  rumble.lpf_cutoff = 700;
  rumble.lpf_sweep = -1;
  rumble.slide = -0.4f;
  rumble.attack = 0.02f;
  Add(out, rumble, 122, 0.02f, 1.2f);
  return out;
}

std::vector<float> Explosion() {
  std::vector<float> out;
  SfxParams n = Voice(Wave::Noise, 160, 0.08f, 0.9f);
  n.slide = -0.8f;
  n.lpf_cutoff = 1600;
  n.lpf_sweep = -1.2f;
  n.punch = 0.8f;
  Add(out, n, 131);
  SfxParams thump = Voice(Wave::Sine, 110, 0.03f, 0.35f);
  thump.slide = -2.5f;
  thump.punch = 0.5f;
  Add(out, thump, 132, 0, 0.9f);
  return out;
}

std::vector<float> HealOrb() {
  std::vector<float> out;
  const float notes[] = {76, 81, 88};  // E5 A5 E6: a rising fourth and fifth
  for (int i = 0; i < 3; ++i) {
    SfxParams p = Voice(Wave::Triangle, Midi(notes[i]), 0.03f, 0.16f);
    p.vibrato_depth = 0.01f;
    p.vibrato_hz = 9;
    Add(out, p, 141 + i, 0.055f * i, 1.f - 0.15f * i);
  }
  return out;
}

std::vector<float> SoulOrb() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Sine, Midi(74), 0.08f, 0.4f);
  p.arp_mult = 1.5f;
  p.arp_time = 0.08f;
  p.vibrato_depth = 0.015f;
  p.vibrato_hz = 6;
  p.phaser_offset = 0.004f;
  p.phaser_sweep = -0.05f;
  p.attack = 0.01f;
  Add(out, p, 151);
  SfxParams air = Voice(Wave::Noise, 7000, 0.05f, 0.3f);
  air.hpf_cutoff = 5000;
  Add(out, air, 152, 0, 0.15f);
  return out;
}

std::vector<float> SoulRay() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Saw, 220, 0.55f, 0.4f);
  p.attack = 0.05f;
  p.vibrato_depth = 0.03f;
  p.vibrato_hz = 8;
  p.phaser_offset = 0.001f;
  p.phaser_sweep = 0.02f;
  p.lpf_cutoff = 600;
  p.lpf_sweep = 2;
  p.lpf_resonance = 0.6f;
  Add(out, p, 161);
  SfxParams h = Voice(Wave::Sine, 880, 0.5f, 0.4f);
  h.attack = 0.1f;
  h.vibrato_depth = 0.01f;
  h.vibrato_hz = 5;
  Add(out, h, 162, 0, 0.3f);
  return out;
}

// Transcendence: a minor arpeggio that resolves to a bright major chord, held and shimmering.
std::vector<float> Transcend() {
  std::vector<float> out;
  const float run[] = {57, 60, 64, 69, 72, 76};  // A minor, climbing two octaves
  for (int i = 0; i < 6; ++i) Bell(out, run[i], 0.09f * i, 0.35f, 0.7f, 171 + 2 * i);
  const float chord[] = {69, 73, 76, 81};  // A major: the minor third lifted
  for (int i = 0; i < 4; ++i) {
    SfxParams pad = Voice(Wave::Saw, Midi(chord[i]), 0.9f, 0.9f);
    pad.attack = 0.06f;
    pad.vibrato_depth = 0.005f;
    pad.vibrato_hz = 5 + i * 0.4f;
    pad.lpf_cutoff = 2600;
    pad.oversample = 1;
    pad.rate_divider = 2;
    Add(out, pad, 191 + i, 0.55f, 0.35f);
    Bell(out, chord[i] + 12, 0.55f + 0.03f * i, 1.2f, 0.35f, 201 + 2 * i);
  }
  return out;
}

std::vector<float> EndWave() {
  std::vector<float> out;
  const float notes[] = {69, 72, 76, 79, 81};  // A C E G A: the wave is done, the shop opens
  const float times[] = {0, 0.08f, 0.16f, 0.24f, 0.36f};
  for (int i = 0; i < 5; ++i)
    Bell(out, notes[i], times[i], i == 4 ? 0.6f : 0.22f, 0.8f, 211 + 2 * i);
  return out;
}

std::vector<float> GameOver() {
  std::vector<float> out;
  const float notes[] = {64, 62, 60, 59, 57};  // falling to the tonic
  for (int i = 0; i < 5; ++i) {
    const bool last = i == 4;
    SfxParams p = Voice(Wave::Saw, Midi(notes[i]), last ? 0.6f : 0.2f, last ? 0.9f : 0.15f);
    p.attack = 0.02f;
    p.lpf_cutoff = 1400;
    p.lpf_sweep = last ? -1.f : 0.f;
    p.vibrato_depth = 0.006f;
    p.vibrato_hz = 5;
    p.oversample = 1;
    p.rate_divider = 2;
    Add(out, p, 231 + i, 0.3f * i);
    SfxParams b = Voice(Wave::Triangle, Midi(notes[i] - 12), p.sustain, p.decay);
    b.attack = 0.02f;
    Add(out, b, 241 + i, 0.3f * i, 0.6f);
  }
  return out;
}

std::vector<float> BuyCard() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Square, 990, 0.05f, 0.25f);
  p.arp_mult = 1.5f;
  p.arp_time = 0.06f;
  p.duty = 0.35f;
  p.punch = 0.4f;
  Add(out, p, 251);
  Bell(out, 88, 0.06f, 0.3f, 0.4f, 252);
  return out;
}

std::vector<float> Reroll() {
  std::vector<float> out;
  for (int i = 0; i < 5; ++i) {
    SfxParams tick = Voice(Wave::Noise, 2500 + 400 * i, 0.005f, 0.03f);
    tick.hpf_cutoff = 1500;
    Add(out, tick, 261 + i, 0.045f * i, 0.6f);
  }
  SfxParams up = Voice(Wave::Square, 500, 0.04f, 0.12f);
  up.slide = 3;
  up.duty = 0.25f;
  Add(out, up, 270, 0.22f, 0.8f);
  return out;
}

std::vector<float> Jump() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Square, 300, 0.03f, 0.18f);
  p.slide = 2.6f;
  p.duty = 0.4f;
  p.lpf_cutoff = 5000;
  Add(out, p, 281);
  return out;
}

std::vector<float> ButtonSelect() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Sine, 1250, 0.005f, 0.045f);
  p.hpf_cutoff = 300;
  Add(out, p, 291);
  return out;
}

std::vector<float> ButtonClick() {
  std::vector<float> out;
  SfxParams p = Voice(Wave::Square, 820, 0.01f, 0.08f);
  p.arp_mult = 1.5f;
  p.arp_time = 0.02f;
  p.duty = 0.3f;
  p.lpf_cutoff = 5000;
  Add(out, p, 301);
  return out;
}

// Two soft steps on packed earth; the tail of the second wraps into the start of the loop.
std::vector<float> Footsteps() {
  std::vector<float> loop(At(0.62f), 0.f);
  for (int i = 0; i < 2; ++i) {
    SfxParams thud = Voice(Wave::Noise, 500 - 60 * i, 0.01f, 0.09f);
    thud.lpf_cutoff = 900;
    thud.attack = 0.004f;
    MixWrapped(loop, RenderSfx(thud, 311 + i), At(0.31f * i));
    SfxParams low = Voice(Wave::Sine, 90, 0.01f, 0.06f);
    low.slide = -2;
    low.attack = 0.003f;
    MixWrapped(loop, RenderSfx(low, 321 + i), At(0.31f * i), 0.6f);
  }
  return loop;
}

// Night air over the arena: slow wind and distant crickets, eight seconds around.
std::vector<float> AmbientNight() {
  const size_t n = At(8);
  std::vector<float> loop(n, 0.f);
  // Overlapping long wind swells, each fading in and out, so the loop has no seam.
  for (int i = 0; i < 4; ++i) {
    SfxParams wind = Voice(Wave::Noise, 300 + 40 * i, 1.2f, 2.4f);
    wind.attack = 2.4f;
    wind.lpf_cutoff = 380 + 60 * i;
    wind.lpf_resonance = 0.5f;
    wind.oversample = 1;
    wind.rate_divider = 4;  // below 600 Hz: a quarter rate is plenty
    MixWrapped(loop, RenderSfx(wind, 331 + i), At(2.f * i), 0.7f);
  }
  const float chirps[] = {0.4f, 0.55f, 2.9f, 3.05f, 3.2f, 5.6f, 5.75f, 7.1f};
  for (int i = 0; i < 8; ++i) {
    SfxParams c = Voice(Wave::Sine, 4400 + 90 * (i % 3), 0.03f, 0.04f);
    c.vibrato_depth = 0.03f;
    c.vibrato_hz = 60;
    c.attack = 0.01f;
    MixWrapped(loop, RenderSfx(c, 341 + i), At(chirps[i]), 0.12f);
  }
  return loop;
}

struct EffectRecipe {
  const char* name;
  bool loop;  // made to repeat seamlessly (footsteps, night ambience)
  std::vector<float> (*render)();
};

}  // namespace

void RegisterSoundEffects() {
  static const EffectRecipe recipes[] = {
      {"ShotNormalSfx", false, ShotNormal},
      {"ShotExplosiveSfx", false, ShotExplosive},
      {"ShotThunderSfx", false, ShotThunder},
      {"ShotRandomSfx", false, ShotRandom},
      {"EnemyShotSfx", false, EnemyShot},
      {"HitEnemySfx", false, HitEnemy},
      {"HitProjectileSfx", false, HitProjectile},
      {"HurtSfx", false, Hurt},
      {"EnemyDeathSfx", false, EnemyDeath},
      {"ShieldUpSfx", false, ShieldUp},
      {"ShieldBreakSfx", false, ShieldBreak},
      {"ThunderSfx", false, Thunder},
      {"ExplosionSfx", false, Explosion},
      {"HealOrbSfx", false, HealOrb},
      {"SoulOrbSfx", false, SoulOrb},
      {"SoulRaySfx", false, SoulRay},
      {"TranscendSfx", false, Transcend},
      {"EndWaveSfx", false, EndWave},
      {"GameOverSfx", false, GameOver},
      {"BuyCardSfx", false, BuyCard},
      {"RerollSfx", false, Reroll},
      {"JumpSfx", false, Jump},
      {"FootstepsSfx", true, Footsteps},
      {"AmbientNightSfx", true, AmbientNight},
      {"ButtonSelectSfx", false, ButtonSelect},
      {"ButtonClickSfx", false, ButtonClick},
  };
  for (const EffectRecipe& r : recipes) SoundBank::RegisterEffect(r.name, r.loop, r.render);
}

}  // namespace sw::content

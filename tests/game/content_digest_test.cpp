// The game's art, sounds and particle presets are made by code; these digests pin down every
// byte of them, so moving or reshaping that code can be shown to change nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string_view>

#include "content/content.h"
#include "content/particle_effects.h"
#include "platform/audio/sound_bank.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_bank.h"

namespace sw::game {
namespace {

// A running hash over everything fed to it. Each byte is xored in and the result multiplied, so
// the order of the calls counts as much as their content: swapping two fields changes h even when
// the values stay the same.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // The closing zero byte marks where a text ends. Without it "ab" then "c" would hash the same as
  // "a" then "bc".
  void Text(std::string_view s) {
    Bytes(s.data(), s.size());
    Bytes("", 1);
  }
  // Hashes the object as it lies in memory, so the type's size and byte order are part of the
  // result. Pass plain scalars: padding inside a struct has no fixed value, and pointers would
  // hash an address.
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};

TEST(ContentDigest, SpritesKeepEveryPixel) {
  content::RegisterContent();
  SpriteBank bank;
  bank.Generate();
  Digest d;
  for (const std::string& name : bank.Names()) {
    const SpriteImage& img = *bank.Get(name);
    d.Text(img.name);
    d.Value(img.width);
    d.Value(img.height);
    d.Value(img.pixels_per_unit);
    d.Value(img.pivot.x);
    d.Value(img.pivot.y);
    d.Value(img.rotation_invariant);
    d.Value(img.additive);
    // The pixels carry no length of their own.
    d.Bytes(img.rgba.data(), img.rgba.size());
  }
  EXPECT_EQ(d.h, 11331743156762480017ull);
}

TEST(ContentDigest, SoundsKeepEverySample) {
  content::RegisterContent();
  Digest d;
  for (const std::string& name : SoundBank::Names()) {
    d.Text(name);
    d.Value(SoundBank::Get(name)->isLoop());
    std::vector<int16_t> s = SoundBank::Render(name);
    // Bytes counts bytes, not samples, hence the factor of two bytes per int16_t.
    d.Bytes(s.data(), s.size() * sizeof(int16_t));
  }
  EXPECT_EQ(d.h, 7280229127908928961ull);
}

TEST(ContentDigest, ParticlePresetsKeepEverySetting) {
  Digest d;
  for (const auto& [effect, name] : content::ParticleEffects()) {
    // A fresh system for each preset, so nothing carries over from the one before, and fields a
    // preset leaves alone are hashed with their defaults.
    ParticleSystem p;
    content::ConfigureParticles(p, effect);
    d.Text(name);
    d.Text(p.sprite);
    // Settings are grouped by type so each is hashed at its own width. Reordering a list changes
    // the digest.
    for (float v : {p.startColor.r, p.startColor.g, p.startColor.b, p.startColor.a, p.endColor.r,
                    p.endColor.g, p.endColor.b, p.endColor.a, p.startLifetime, p.startSpeed,
                    p.variance, p.startSize, p.endSize, p.gravityModifier, p.emissionRate,
                    p.direction, p.spreadAngle, p.shapeRadius, p.duration})
      d.Value(v);
    for (int v : {p.burst, p.maxParticles, p.sortingOrder}) d.Value(v);
    for (bool v : {p.looping, p.playOnAwake, p.useUnscaledTime, p.additive}) d.Value(v);
  }
  EXPECT_EQ(d.h, 3250586782622712358ull);
}

}  // namespace
}  // namespace sw::game

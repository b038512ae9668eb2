/*
 * Checks the sound bank against the names the game uses, then the clips themselves: loudness,
 * quiet ends, declared length and repeatable rendering. Get hands out a kept clip, while Render
 * returns samples made from the name, so the two can be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/sound_bank.h"

namespace sw::content {
namespace {

// Sounds the game's components ask for by name; a rename here breaks the scene.
const char* const kGameSounds[] = {
    "ShotNormalSfx",  "ShotExplosiveSfx", "ShotThunderSfx", "ShotRandomSfx",   "EnemyShotSfx",
    "HitEnemySfx",    "HitProjectileSfx", "HurtSfx",        "EnemyDeathSfx",   "ShieldUpSfx",
    "ShieldBreakSfx", "ThunderSfx",       "ExplosionSfx",   "HealOrbSfx",      "SoulOrbSfx",
    "SoulRaySfx",     "TranscendSfx",     "EndWaveSfx",     "GameOverSfx",     "BuyCardSfx",
    "RerollSfx",      "FootstepsSfx",     "JumpSfx",        "AmbientNightSfx", "ButtonSelectSfx",
    "ButtonClickSfx", "Music1Easy",       "Music1Hard",     "Music2Easy",      "Music2Hard",
    "Music3Easy",     "Music3Hard",       "Music4Easy",     "Music4Hard",      "ShopMusic"};

TEST(SoundBank, ListsEverySoundTheGameNamesOnce) {
  std::vector<std::string> names = SoundBank::Names();
  for (const char* n : kGameSounds) {
    EXPECT_EQ(std::count(names.begin(), names.end(), n), 1) << n;
    EXPECT_TRUE(SoundBank::Has(n)) << n;
  }
  // Each listed name was found exactly once, so equal sizes also rule out sounds in the bank that
  // the list lacks.
  EXPECT_EQ(names.size(), std::size(kGameSounds));
}

TEST(SoundBank, EveryClipIsAudibleAndBelowFullScale) {
  for (const std::string& name : SoundBank::Names()) {
    const AudioClip* clip = SoundBank::Get(name);
    ASSERT_NE(clip, nullptr) << name;
    ASSERT_NE(clip, SoundBank::Silent()) << name;
    EXPECT_EQ(clip->name(), name);
    const auto& s = clip->samples();
    // Also keeps the division by s.size() below away from zero.
    ASSERT_GT(s.size(), 1000u) << name;
    int peak = 0;
    double energy = 0;
    for (int16_t x : s) {
      // Widened to int because the magnitude of -32768 doesn't fit in int16_t.
      peak = std::max(peak, std::abs(static_cast<int>(x)));
      // Summed as double: three samples near 32000 already add up to more than a 32-bit int holds.
      energy += static_cast<double>(x) * x;
    }
    const double rms = std::sqrt(energy / static_cast<double>(s.size()));
    EXPECT_LT(peak, 32000) << name << " clips";
    EXPECT_GT(peak, 8000) << name << " is too quiet";
    // Peak alone would accept a lone spike: one sample of 9000 among 10000 otherwise zero has an
    // RMS of only 90.
    EXPECT_GT(rms, 300) << name << " is nearly silent";
    EXPECT_EQ(SoundBank::Get(name), clip) << name << " is made once and kept";
  }
}

TEST(SoundBank, OneShotsStartAndEndAtRest) {
  // A one-shot that begins or ends away from zero clicks when it starts or stops.
  for (const std::string& name : SoundBank::Names()) {
    const AudioClip* clip = SoundBank::Get(name);
    // Loops may start and end away from zero, since their end runs on into their start.
    if (clip->isLoop()) continue;
    EXPECT_LT(std::abs(clip->samples().front()), 200) << name;
    EXPECT_LT(std::abs(clip->samples().back()), 200) << name;
  }
}

// Needs clips that are still unmade, so whatever makes one earlier in the same process fails the
// first assertion.
TEST(SoundBank, EachClipIsMadeWhenFirstPlayedAndItsLengthKnownBefore) {
  for (const std::string& name : SoundBank::Names()) {
    const AudioClip* clip = SoundBank::Get(name);
    ASSERT_FALSE(clip->made()) << name << " was made before anything played it";
    const float declared = clip->length();
    EXPECT_FALSE(clip->made()) << name << " was made to be measured";
    const float made = static_cast<float>(SoundBank::Render(name).size()) / AudioClip::kSampleRate;
    // A falling slide may end a voice early; a loop is its length exactly.
    EXPECT_GE(declared, made - 1e-4f) << name;
    // For a one-shot the declared length is an upper bound; a loop must match in both directions.
    if (clip->isLoop()) {
      EXPECT_NEAR(declared, made, 1e-4f) << name;
    }
  }
}

// Renders afresh and compares sample for sample with the kept clip, so any random source in a
// sound has to repeat itself.
TEST(SoundBank, RenderingIsDeterministic) {
  for (const std::string& name : SoundBank::Names()) {
    std::vector<int16_t> again = SoundBank::Render(name);
    EXPECT_TRUE(again == SoundBank::Get(name)->samples()) << name;
  }
}
}  // namespace
}  // namespace sw::content

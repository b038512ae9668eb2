/*
 * Checks the bank that makes audio clips from registered recipes: the order of names, when and how
 * often a recipe runs, and what an unknown name gives. The bank is shared by the whole process and
 * keeps its first recipe for a name, so each test registers names of its own. Get hands out the
 * bank's one clip for a name, while Render runs the recipe afresh, which lets a test compare the
 * two sample by sample.
 */
#include "platform/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "platform/audio/sfx_synth.h"
#include "platform/log/log.h"
#include "platform/tasks/worker_pool.h"

namespace sw::test {
namespace {

// The same frequency must give the same samples each time, or comparing a clip with a fresh render
// would fail.
std::vector<float> Beep(float freq) {
  SfxParams p;
  p.freq = freq;
  return RenderSfx(p, 7);
}

Song Tune() {
  Song s{"", 120, 16, {}};
  s.notes.push_back({0, Instrument::Lead, 69, 4, 1});
  return s;
}

TEST(SoundBank, MakesWhatWasRegisteredInTheOrderRegistered) {
  // Music is registered first on purpose: finding it after the effects shows that Names groups by
  // kind and keeps the order of registration only within a kind.
  SoundBank::RegisterMusic("TestTune", Tune);
  SoundBank::RegisterEffect("TestLow", false, [] { return Beep(220); });
  SoundBank::RegisterEffect("TestHigh", true, [] { return Beep(880); });
  // A name registered again keeps its first recipe.
  SoundBank::RegisterEffect("TestLow", false, [] { return Beep(1760); });

  std::vector<std::string> names = SoundBank::Names();
  auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_EQ(std::count(names.begin(), names.end(), "TestLow"), 1);
  EXPECT_LT(at("TestLow"), at("TestHigh"));
  EXPECT_LT(at("TestHigh"), at("TestTune")) << "effects come before music";

  const AudioClip* low = SoundBank::Get("TestLow");
  EXPECT_EQ(low->name(), "TestLow");
  EXPECT_FALSE(low->isLoop());
  EXPECT_TRUE(low->samples() == SoundBank::Render("TestLow"));
  EXPECT_FALSE(low->samples() == SoundBank::Render("TestHigh"));
  EXPECT_TRUE(SoundBank::Get("TestHigh")->isLoop());
  const AudioClip* tune = SoundBank::Get("TestTune");
  EXPECT_TRUE(tune->isLoop());
  EXPECT_EQ(tune->samples().size(), Tune().LoopSamples());
}

TEST(SoundBank, EachEffectIsMadeOnceWhetherAWorkerOrTheGameAsksFirst) {
  // Static, so the recipe needs no capture and the counter outlives the test, as the bank keeps
  // the recipe. Atomic, because a worker thread may be the one to run it.
  static std::atomic<int> made{0};
  SoundBank::RegisterEffect("TestCounted", false, [] {
    ++made;
    return Beep(440);
  });
  SoundBank::GenerateAllInBackground();
  // Asked for at once: made here, or taken from the worker that was making it.
  const AudioClip* clip = SoundBank::Get("TestCounted");
  SoundBank::WaitForEffects();
  WorkerPool::Shared().WaitIdle();
  // Read only after both waits, when no worker can still be adding to it, and before the Render
  // below, which runs the recipe again.
  EXPECT_EQ(made, 1);
  EXPECT_EQ(SoundBank::Get("TestCounted"), clip);
  EXPECT_TRUE(clip->samples() == SoundBank::Render("TestCounted"));
}

TEST(SoundBank, AClipIsMadeOnlyWhenItsSamplesAreFirstRead) {
  static std::atomic<int> made{0};
  SoundBank::RegisterEffect(
      "TestLazy", false,
      [] {
        ++made;
        return Beep(330);
      },
      0.25f);
  // Neither Get, length nor made runs the recipe; the first call of samples does.
  const AudioClip* clip = SoundBank::Get("TestLazy");
  EXPECT_EQ(made, 0);
  EXPECT_FLOAT_EQ(clip->length(), 0.25f);  // as registered, until made
  EXPECT_FALSE(clip->made());
  EXPECT_TRUE(clip->samples() == SoundBank::Render("TestLazy"));
  EXPECT_EQ(made, 2);  // once for the clip, once for the fresh render
  EXPECT_TRUE(clip->made());
  EXPECT_FLOAT_EQ(clip->length(),
                  static_cast<float>(clip->samples().size()) / AudioClip::kSampleRate);
}

TEST(SoundBank, UnknownNameGivesSilenceAndOneWarning) {
  std::vector<std::string> warnings;
  int sink = Log::AddSink([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) warnings.emplace_back(m);
  });
  const AudioClip* a = SoundBank::Get("NoSuchSfx");
  const AudioClip* b = SoundBank::Get("NoSuchSfx");
  // The sink writes to a local vector, so it must go before the test returns, and a failed ASSERT
  // returns early.
  Log::RemoveSink(sink);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, SoundBank::Silent());
  EXPECT_EQ(b, a);
  EXPECT_FALSE(SoundBank::Has("NoSuchSfx"));
  EXPECT_TRUE(
      std::all_of(a->samples().begin(), a->samples().end(), [](int16_t x) { return x == 0; }));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("NoSuchSfx"), std::string::npos);
  EXPECT_TRUE(SoundBank::Render("NoSuchSfx").empty());
}

}  // namespace
}  // namespace sw::test

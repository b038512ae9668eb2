// The SDL_mixer backend: the real mixer on SDL's dummy driver, and the fall-back to silence.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "content/content.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_bank.h"
#include "platform/sdl/sdl_audio_backend.h"

namespace sw::test {
namespace {

class AudioDevice : public ::testing::Test {
 protected:
  void SetUp() override { content::RegisterContent(); }
};

// The device cases: the real mixer on SDL's dummy driver, a driver that does not exist, and
// headless. Each must leave a working service behind.
TEST_F(AudioDevice, OpensTheMixerOrFallsBackToSilence) {
  struct Case {
    const char* driver;
    bool headless;
    bool sound;
    const char* backend;
  } cases[] = {
      {"dummy", false, true, "sdl_mixer"},
      {"no_such_driver", false, false, "null"},
      {"dummy", true, false, "null"},
  };
  for (const Case& c : cases) {
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    EXPECT_EQ(OpenSdlAudio(c.headless), c.sound) << c.driver;
    EXPECT_STREQ(Audio::backend().name(), c.backend) << c.driver;
    uint32_t v = Audio::backend().Start(*SoundBank::Get("ButtonClickSfx"), 1, false, AudioBus::Sfx);
    EXPECT_NE(v, 0u) << c.driver;
    EXPECT_TRUE(Audio::backend().IsPlaying(v)) << c.driver;
    Audio::backend().SetGain(v, 0.5f);
    Audio::backend().Stop(v);
    EXPECT_FALSE(Audio::backend().IsPlaying(v)) << c.driver;
    Audio::Close();
    EXPECT_STREQ(Audio::backend().name(), "null");
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(AudioDevice, MixerPlaysManyVoicesAndLongLoops) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(OpenSdlAudio(false));
  AudioBackend& b = Audio::backend();
  uint32_t music = b.Start(*SoundBank::Get("Music4Hard"), 1, true, AudioBus::Music);
  std::vector<uint32_t> shots;
  for (int i = 0; i < 70; ++i)  // more than there are channels: the extra ones are dropped
    shots.push_back(b.Start(*SoundBank::Get("ShotNormalSfx"), 0.2f, false, AudioBus::Sfx));
  EXPECT_TRUE(b.IsPlaying(music));
  EXPECT_NE(shots.front(), 0u);
  EXPECT_EQ(shots.back(), 0u);
  b.Stop(shots.front());
  uint32_t again = b.Start(*SoundBank::Get("JumpSfx"), 1, false, AudioBus::Sfx);
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, shots.front());  // a reused channel gets a new id
  EXPECT_FALSE(b.IsPlaying(shots.front()));
  Audio::Close();
}

}  // namespace
}  // namespace sw::test

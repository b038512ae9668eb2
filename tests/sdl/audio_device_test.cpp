// The SDL_mixer backend: the real mixer on SDL's dummy driver, and the fall-back to silence.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <vector>

#include "content/content.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_bank.h"
#include "platform/sdl/sdl_audio_backend.h"
#include "platform/tasks/worker_pool.h"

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
  SoundBank::WaitForEffects();  // made sounds play at once: the channels fill now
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

// A sound not made yet never holds up the frame that plays it: its voice waits, silent, and
// starts once the workers have made it. Here the only worker is kept busy until the test says.
TEST_F(AudioDevice, AVoiceOfASoundNotMadeYetStartsOnceItIsMade) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  WorkerPool workers(1);
  std::promise<void> go;
  workers.Post([busy = go.get_future().share()] { busy.wait(); });
  std::unique_ptr<AudioBackend> b = OpenSdlAudioBackend(&workers);
  ASSERT_TRUE(b);
  const AudioClip& song = *SoundBank::Get("Music1Easy");
  const AudioClip& other = *SoundBank::Get("Music2Easy");
  const uint32_t v = b->Start(song, 1, true, AudioBus::Music);
  const uint32_t stopped = b->Start(other, 1, true, AudioBus::Music);
  EXPECT_NE(v, 0u);
  EXPECT_NE(stopped, v);
  EXPECT_FALSE(song.made()) << "no worker was free to make it";
  EXPECT_TRUE(b->IsPlaying(v));
  b->SetGain(v, 0.5f);
  b->Stop(stopped);  // given up while it waits: it never starts
  EXPECT_FALSE(b->IsPlaying(stopped));
  b->Advance(0);
  EXPECT_EQ(Mix_Playing(-1), 0);

  go.set_value();
  workers.WaitIdle();
  EXPECT_TRUE(song.made());
  b->Advance(0);
  EXPECT_TRUE(b->IsPlaying(v));
  EXPECT_EQ(Mix_Playing(-1), 1) << "the song, and not the one stopped";
  b->Stop(v);
  EXPECT_FALSE(b->IsPlaying(v));
  b.reset();
}

}  // namespace
}  // namespace sw::test

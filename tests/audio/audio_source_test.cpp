/*
 * Checks how an AudioSource turns its fields and calls into voices of the audio backend. A test
 * sets up the source, steps the engine with Frames, then compares what the source says of itself
 * (isPlaying) with what reached the null backend: start and stop requests, live voices and their
 * gains. The tests step a frame before they look for a start, since the source's calls are passed
 * on in the engine's audio phase. The fixture owns neither the backend, the object nor the source;
 * it only keeps pointers to them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "content/content.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/game_object.h"
#include "platform/engine_fixture.h"

namespace sw::test {
namespace {

using Request = NullAudioBackend::Request;

// An engine with the audio hook, playing into a null backend that keeps every request.
class AudioSourceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterContent();
    auto b = std::make_unique<NullAudioBackend>();
    // Starts and Count read the recorded requests. Without this call the list stays empty, as the
    // silent backend test below shows.
    b->RecordRequests(true);
    // Taken before the move, which hands the backend to Audio. The pointer is good only while this
    // backend is the one in use.
    backend = b.get();
    Audio::UseBackend(std::move(b));
    // These settings belong to Audio, not to the engine, so each test sets them afresh. At full
    // bus volume and unmuted, an expected gain is just the source's volume, times the scale for a
    // one-shot.
    Audio::SetBusVolume(AudioBus::Sfx, 1);
    Audio::SetBusVolume(AudioBus::Music, 1);
    Audio::SetMuted(false);
    Audio::Install(*engine);
    Scene& s = Load();
    object = s.CreateObject("SFX");
    source = object->AddComponent<AudioSource>();
  }
  void TearDown() override {
    // The engine is torn down while Audio still has its backend; closing comes last, the reverse
    // of SetUp.
    EngineTest::TearDown();
    Audio::Close();
  }
  // Start requests in the order made, from the first frame on: the list is not cleared between
  // frames, so starts[0] stays the first sound of the test.
  std::vector<Request> Starts() const {
    std::vector<Request> out;
    for (const Request& r : backend->requests())
      if (r.kind == Request::kStart) out.push_back(r);
    return out;
  }
  int Count(Request::Kind kind) const {
    int n = 0;
    for (const Request& r : backend->requests()) n += r.kind == kind;
    return n;
  }
  NullAudioBackend* backend = nullptr;
  GameObject* object = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayStartsTheClipAtTheSourceVolumeUntilItEnds) {
  source->clip = SoundBank::Get("ButtonClickSfx");
  source->volume = 0.5f;
  source->Play();
  EXPECT_TRUE(source->isPlaying());  // at once, before the audio phase runs
  Frames(1);
  auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].clip, "ButtonClickSfx");
  EXPECT_FLOAT_EQ(starts[0].gain, 0.5f);
  EXPECT_FALSE(starts[0].loop);
  EXPECT_TRUE(source->isPlaying());
  // The length in seconds times 60 gives frames. The cast drops a fraction, and two more frames
  // cover it: 0.26 s is 15.6, cut to 15, so 17 frames run.
  Frames(static_cast<int>(source->clip->length() * 60) + 2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainCutsOffTheClipAndLoopsKeepGoing) {
  // The interface widgets share one source: each press restarts it.
  source->clip = SoundBank::Get("ButtonSelectSfx");
  source->Play();
  Frames(1);
  source->clip = SoundBank::Get("FootstepsSfx");
  source->loop = true;
  source->Play();
  Frames(1);
  auto starts = Starts();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(Count(Request::kStop), 1);
  EXPECT_FALSE(backend->IsPlaying(starts[0].voice));
  EXPECT_TRUE(starts[1].loop);
  // Two seconds at 60 frames a second; the loop must still hold its single voice.
  Frames(120);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(backend->liveVoices(), 1);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndStopEndsThemAll) {
  source->clip = SoundBank::Get("Music1Easy");
  source->loop = true;
  source->volume = 0.8f;
  source->Play();
  source->PlayOneShot(SoundBank::Get("TranscendSfx"), 0.55f);
  source->PlayOneShot(SoundBank::Get("HitEnemySfx"), 0.5f);
  Frames(1);
  auto starts = Starts();
  ASSERT_EQ(starts.size(), 3u);
  // A one-shot's gain is the source's volume times its own scale, here 0.8 * 0.55 = 0.44. It does
  // not take over the source's loop flag.
  EXPECT_FLOAT_EQ(starts[1].gain, 0.8f * 0.55f);
  EXPECT_FALSE(starts[1].loop);
  EXPECT_EQ(backend->liveVoices(), 3);
  // A one-shot does not make the source "playing"; the clip does.
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot(SoundBank::Get("ButtonClickSfx"), 1);  // after Stop: still heard
  Frames(1);
  // Three voices were live before Stop, so a count of one means that Stop ended the earlier
  // one-shots along with the loop.
  EXPECT_EQ(backend->liveVoices(), 1);
  EXPECT_EQ(Starts().back().clip, "ButtonClickSfx");
}

TEST_F(AudioSourceTest, VolumeBusAndMuteReachVoicesAlreadyPlaying) {
  source->clip = SoundBank::Get("Music2Easy");
  source->loop = true;
  source->bus = AudioBus::Music;
  source->Play();
  source->PlayOneShot(SoundBank::Get("ThunderSfx"), 0.5f);
  Frames(1);
  auto starts = Starts();
  ASSERT_EQ(starts.size(), 2u);
  // The music gain is the volume, held to at most 1, times the bus; the shot has a further 0.5
  // from its scale. Volume 0.25 on a full bus gives 0.25 and 0.125; volume 3 counts as 1 and gives
  // 1 and 0.5.
  struct Case {
    float volume, bus;
    bool muted;
    float music, shot;
  } cases[] = {
      {0.25f, 1, false, 0.25f, 0.125f},  // the shop's quarter of the slider
      {1, 0.5f, false, 0.5f, 0.25f},
      {0, 1, false, 0, 0},  // game over
      {1, 1, true, 0, 0},
      {3, 1, false, 1, 0.5f},  // out of range: clamped
  };
  // The cases run on the same two voices, one frame each, so a change must reach sounds that have
  // already started, the one-shot included.
  for (const Case& c : cases) {
    source->volume = c.volume;
    Audio::SetBusVolume(AudioBus::Music, c.bus);
    Audio::SetMuted(c.muted);
    Frames(1);
    EXPECT_FLOAT_EQ(backend->GainOf(starts[0].voice), c.music) << c.volume << " " << c.bus;
    EXPECT_FLOAT_EQ(backend->GainOf(starts[1].voice), c.shot) << c.volume << " " << c.bus;
  }
  EXPECT_TRUE(source->isPlaying());  // muting silences, it does not stop
}

TEST_F(AudioSourceTest, HidingTheObjectStopsItsSoundAndShowingItPlaysOnAwakeSources) {
  // The shop music and the footsteps are objects shown and hidden by the game.
  GameObject* shop = engine->scene()->CreateObject("shop_audio");
  auto* music = shop->AddComponent<AudioSource>();
  shop->SetActive(false);
  music->clip = SoundBank::Get("ShopMusic");
  music->loop = true;
  music->playOnAwake = true;
  music->Play();  // a hidden source plays nothing
  Frames(1);
  EXPECT_TRUE(Starts().empty());
  shop->SetActive(true);
  Frames(1);
  ASSERT_EQ(Starts().size(), 1u);
  EXPECT_TRUE(music->isPlaying());
  shop->SetActive(false);
  // No frame is stepped after hiding: both the source and the backend must be silent at once.
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(backend->liveVoices(), 0);
}

TEST_F(AudioSourceTest, DestroyingTheObjectSilencesItsVoices) {
  source->clip = SoundBank::Get("FootstepsSfx");
  source->loop = true;
  source->Play();
  source->PlayOneShot(SoundBank::Get("ExplosionSfx"), 0.8f);
  Frames(1);
  EXPECT_EQ(backend->liveVoices(), 2);
  // The source goes with its object, so from here on only the backend is asked.
  engine->scene()->Destroy(object);
  Frames(1);
  EXPECT_EQ(backend->liveVoices(), 0);
}

TEST_F(AudioSourceTest, TemplateCopiesTakeSettingsButNotSounds) {
  source->clip = SoundBank::Get("EnemyShotSfx");
  source->volume = 0.3f;
  source->Play();
  Frames(1);
  GameObject* copy = engine->scene()->Instantiate(object);
  auto* other = copy->GetComponent<AudioSource>();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->clip, source->clip);
  EXPECT_FLOAT_EQ(other->volume, 0.3f);
  EXPECT_FALSE(other->isPlaying());
  other->Stop();  // stopping the copy leaves the original's voice alone
  Frames(1);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, NullClipsAndBadVolumesAreHarmless) {
  source->clip = nullptr;
  source->Play();
  source->PlayOneShot(nullptr, 1);
  // Neither a volume that is not a number nor a negative scale may reach the backend: the shot
  // still starts, at gain 0. It is the only start, as the null clips make no request.
  source->volume = std::nanf("");
  source->PlayOneShot(SoundBank::Get("HurtSfx"), -2);
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_FLOAT_EQ(starts[0].gain, 0);
}

TEST_F(AudioSourceTest, ASilentBackendKeepsOnlyWhatIsStillSounding) {
  // A headless run plays into a backend nobody reads: it must not grow with every sound.
  auto quiet = std::make_unique<NullAudioBackend>();
  NullAudioBackend* silent = quiet.get();
  // This replaces the fixture's backend, so the test looks only through its own pointer. Recording
  // is left off here.
  Audio::UseBackend(std::move(quiet));
  const AudioClip* hit = SoundBank::Get("HitEnemySfx");
  source->clip = SoundBank::Get("FootstepsSfx");
  source->loop = true;
  source->Play();
  // One hit starts per frame, so the hits sounding together number about the clip's length in
  // frames. A hit of 0.5 s gives 30, and with the loop and one for rounding the limit is 32;
  // keeping ended voices would push it towards 601.
  int most = 0;
  for (int i = 0; i < 600; ++i) {
    source->PlayOneShot(hit, 0.5f);
    Frames(1);
    most = std::max(most, silent->liveVoices());
  }
  EXPECT_TRUE(silent->requests().empty());
  // The loop and the hits of the last clip length, no more.
  EXPECT_LE(most, 2 + static_cast<int>(hit->length() * 60));
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace sw::test

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/music_themes.h"
#include "platform/audio/sound_bank.h"

namespace sw::content {
namespace {

const char* const kPairs[][2] = {{"Music1Easy", "Music1Hard"},
                                 {"Music2Easy", "Music2Hard"},
                                 {"Music3Easy", "Music3Hard"},
                                 {"Music4Easy", "Music4Hard"}};

// The largest jump between neighbouring samples that the clip makes anywhere but the seam,
// at the 99.9th percentile: a seam that jumps more than the music itself would click.
int TypicalLargeStep(const std::vector<int16_t>& s) {
  std::vector<int> d(s.size() - 1);
  for (size_t i = 1; i < s.size(); ++i) d[i - 1] = std::abs(s[i] - s[i - 1]);
  auto nth = d.begin() + static_cast<std::ptrdiff_t>(d.size() * 999 / 1000);
  std::nth_element(d.begin(), nth, d.end());
  return *nth;
}

TEST(Music, TracksLastAMinuteAndLoopOnAnExactSample) {
  for (const auto& pair : kPairs)
    for (const char* name : pair) {
      const AudioClip* clip = SoundBank::Get(name);
      Song song = ComposeMusic(name);
      EXPECT_TRUE(clip->isLoop()) << name;
      EXPECT_GE(clip->length(), 60.f) << name;
      // The loop is exactly the song's whole number of steps, so it never drifts off the beat.
      EXPECT_EQ(clip->samples().size(), song.LoopSamples()) << name;
      EXPECT_EQ(song.steps % 16, 0) << name << " ends mid-bar";
    }
}

TEST(Music, EveryLoopJoinsItsEndToItsStartSmoothly) {
  for (const std::string& name : SoundBank::Names()) {
    const AudioClip* clip = SoundBank::Get(name);
    if (!clip->isLoop()) continue;
    const auto& s = clip->samples();
    const int seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, std::max(TypicalLargeStep(s), 64)) << name << " clicks at the loop point";
  }
}

TEST(Music, EachLoopIsWhatPlayingTheSongOnAndOnSounds) {
  // Played twice over, notes ringing past the end of the first pass sound in the second; a
  // seamless loop already holds them at its start, so both passes equal the loop.
  for (const std::string& name : MusicNames()) {
    Song once = ComposeMusic(name), twice = once;
    for (const NoteEvent& e : once.notes) {
      NoteEvent again = e;
      again.step += once.steps;
      twice.notes.push_back(again);
    }
    twice.steps = 2 * once.steps;
    std::vector<float> loop = RenderSong(once), both = RenderSong(twice);
    ASSERT_EQ(both.size(), 2 * loop.size()) << name;
    float worst = 0;
    for (size_t i = 0; i < loop.size(); ++i)
      worst = std::max(
          {worst, std::fabs(both[i] - loop[i]), std::fabs(both[loop.size() + i] - loop[i])});
    EXPECT_LT(worst, 1e-4f) << name;  // only the order of the sums differs
  }
}

TEST(Music, TheHardTrackOfEachPairIsFasterAndBusier) {
  for (const auto& pair : kPairs) {
    Song easy = ComposeMusic(pair[0]), hard = ComposeMusic(pair[1]);
    EXPECT_GT(hard.bpm, easy.bpm) << pair[1];
    EXPECT_GT(hard.Density(), easy.Density() * 1.5f) << pair[1];
  }
}

// The tune of a track: its lead notes in order.
std::vector<int> Tune(const Song& s) {
  std::vector<int> t;
  for (const NoteEvent& e : s.notes)
    if (e.instrument == Instrument::Lead) t.push_back(e.note);
  return t;
}

TEST(Music, EachPairHasItsOwnThemeSharedByBothTracks) {
  std::vector<std::vector<int>> tunes;
  for (const auto& pair : kPairs) {
    std::vector<int> easy = Tune(ComposeMusic(pair[0])), hard = Tune(ComposeMusic(pair[1]));
    ASSERT_FALSE(easy.empty()) << pair[0];
    // The hard track ornaments the same tune: every note of the easy tune comes in order.
    size_t j = 0;
    for (int n : hard)
      if (j < easy.size() && n == easy[j]) ++j;
    EXPECT_EQ(j, easy.size()) << pair[1] << " does not carry the tune of " << pair[0];
    tunes.push_back(easy);
  }
  for (size_t a = 0; a < tunes.size(); ++a)
    for (size_t b = a + 1; b < tunes.size(); ++b)
      EXPECT_NE(std::vector<int>(tunes[a].begin(), tunes[a].begin() + 8),
                std::vector<int>(tunes[b].begin(), tunes[b].begin() + 8))
          << "themes " << a + 1 << " and " << b + 1 << " open alike";
}

TEST(Music, RenderingTogetherMatchesRenderingAlone) {
  // The start-up path renders every track in one pass (on a worker when asked) and shares
  // instrument notes between tracks; each track must come out as it does on its own.
  std::vector<Song> songs;
  for (const std::string& n : MusicNames()) songs.push_back(ComposeMusic(n));
  size_t seen = 0;
  RenderSongs(songs, [&](size_t i, std::vector<float>& loop) {
    ++seen;
    if (i % 3 == 0) {
      EXPECT_TRUE(loop == RenderSong(songs[i])) << songs[i].name;
    }
  });
  EXPECT_EQ(seen, songs.size());
  SoundBank::GenerateAllInBackground();
  EXPECT_TRUE(SoundBank::Get("Music2Hard")->samples() == SoundBank::Render("Music2Hard"));
}

TEST(Music, UnknownTrackComposesToNothing) {
  Song s = ComposeMusic("Music9Easy");
  EXPECT_EQ(s.steps, 0);
  EXPECT_TRUE(RenderSong(s).empty());
}

}  // namespace
}  // namespace sw::content

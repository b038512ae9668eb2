#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <set>

#include "platform/audio/music_themes.h"
#include "platform/audio/sfx_synth.h"
#include "platform/audio/sound_effects.h"
#include "platform/audio/tracker.h"
#include "platform/log/log.h"

namespace sw {
namespace {

// Effects peak a little below full scale; music a little lower, as it plays under them.
constexpr float kEffectPeak = 0.89f;
constexpr float kMusicPeak = 0.8f;

using ClipMap = std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>;

struct Bank {
  ClipMap clips;
  // Music made by the worker; touched by the main thread only once the worker is done.
  std::future<ClipMap> music;
  std::set<std::string, std::less<>> warned;
  std::unique_ptr<AudioClip> silent;
};

Bank& B() {
  static Bank bank;
  return bank;
}

// The tracks share most of their instrument notes, so they are rendered together.
ClipMap RenderMusic(std::vector<Song> songs) {
  ClipMap out;
  RenderSongs(songs, [&](size_t i, std::vector<float>& loop) {
    out.emplace(songs[i].name,
                std::make_unique<AudioClip>(songs[i].name, ToPcm16(loop, kMusicPeak), true));
  });
  return out;
}

std::vector<Song> MissingMusic(const Bank& b) {
  std::vector<Song> songs;
  for (const std::string& m : MusicNames())
    if (!b.clips.count(m)) songs.push_back(ComposeMusic(m));
  return songs;
}

// Takes over what the worker made, waiting for it if it is still busy.
void JoinWorker(Bank& b) {
  if (!b.music.valid()) return;
  ClipMap made = b.music.get();
  for (auto& [name, clip] : made) b.clips.try_emplace(name, std::move(clip));
}

const EffectRecipe* FindEffect(std::string_view name) {
  for (const EffectRecipe& r : EffectRecipes())
    if (name == r.name) return &r;
  return nullptr;
}

bool IsMusic(std::string_view name) {
  const auto& m = MusicNames();
  return std::find(m.begin(), m.end(), name) != m.end();
}

}  // namespace

std::vector<int16_t> SoundBank::Render(std::string_view name) {
  if (const EffectRecipe* r = FindEffect(name)) return ToPcm16(r->render(), kEffectPeak, !r->loop);
  if (IsMusic(name)) return ToPcm16(RenderSong(ComposeMusic(name)), kMusicPeak);
  return {};
}

const AudioClip* SoundBank::Get(std::string_view name) {
  Bank& b = B();
  if (b.music.valid() && IsMusic(name)) JoinWorker(b);
  if (auto it = b.clips.find(name); it != b.clips.end()) return it->second.get();
  if (!Has(name)) {
    if (b.warned.insert(std::string(name)).second)
      Log::Warning("SoundBank: no sound named \"" + std::string(name) + "\"; playing silence");
    return Silent();
  }
  const EffectRecipe* r = FindEffect(name);
  bool loop = r ? r->loop : true;
  auto clip = std::make_unique<AudioClip>(std::string(name), Render(name), loop);
  const AudioClip* raw = clip.get();
  b.clips.emplace(std::string(name), std::move(clip));
  return raw;
}

bool SoundBank::Has(std::string_view name) {
  return FindEffect(name) || IsMusic(name);
}

std::vector<std::string> SoundBank::Names() {
  std::vector<std::string> names;
  for (const EffectRecipe& r : EffectRecipes()) names.emplace_back(r.name);
  for (const std::string& m : MusicNames()) names.push_back(m);
  return names;
}

void SoundBank::GenerateAll() {
  Bank& b = B();
  JoinWorker(b);
  for (auto& [name, clip] : RenderMusic(MissingMusic(b)))
    b.clips.try_emplace(name, std::move(clip));
  for (const EffectRecipe& r : EffectRecipes()) Get(r.name);
}

void SoundBank::GenerateAllInBackground() {
  Bank& b = B();
  JoinWorker(b);
  // The worker gets its own copy of the arrangements and shares nothing else with the bank.
  b.music = std::async(std::launch::async, RenderMusic, MissingMusic(b));
  for (const EffectRecipe& r : EffectRecipes()) Get(r.name);
}

const AudioClip* SoundBank::Silent() {
  Bank& b = B();
  if (!b.silent)
    b.silent = std::make_unique<AudioClip>("Silence",
                                           std::vector<int16_t>(AudioClip::kSampleRate / 20, 0));
  return b.silent.get();
}

}  // namespace sw

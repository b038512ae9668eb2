#include "platform/audio/sound_bank.h"

#include <future>
#include <map>
#include <memory>
#include <set>

#include "platform/audio/sfx_synth.h"
#include "platform/log/log.h"

namespace sw {
namespace {

// Effects peak a little below full scale; music a little lower, as it plays under them.
constexpr float kEffectPeak = 0.89f;
constexpr float kMusicPeak = 0.8f;

using ClipMap = std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>;

struct Effect {
  std::string name;
  bool loop;
  SoundBank::EffectRender render;
};

struct Track {
  std::string name;
  SoundBank::MusicCompose compose;
};

struct Bank {
  std::vector<Effect> effects;
  std::vector<Track> music_recipes;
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
  for (const Track& t : b.music_recipes)
    if (!b.clips.count(t.name)) {
      songs.push_back(t.compose());
      songs.back().name = t.name;
    }
  return songs;
}

// Takes over what the worker made, waiting for it if it is still busy.
void JoinWorker(Bank& b) {
  if (!b.music.valid()) return;
  ClipMap made = b.music.get();
  for (auto& [name, clip] : made) b.clips.try_emplace(name, std::move(clip));
}

const Effect* FindEffect(std::string_view name) {
  for (const Effect& e : B().effects)
    if (name == e.name) return &e;
  return nullptr;
}

const Track* FindMusic(std::string_view name) {
  for (const Track& t : B().music_recipes)
    if (name == t.name) return &t;
  return nullptr;
}

}  // namespace

void SoundBank::RegisterEffect(const std::string& name, bool loop, EffectRender render) {
  if (!Has(name)) B().effects.push_back({name, loop, std::move(render)});
}

void SoundBank::RegisterMusic(const std::string& name, MusicCompose compose) {
  if (!Has(name)) B().music_recipes.push_back({name, std::move(compose)});
}

std::vector<int16_t> SoundBank::Render(std::string_view name) {
  if (const Effect* e = FindEffect(name)) return ToPcm16(e->render(), kEffectPeak, !e->loop);
  if (const Track* t = FindMusic(name)) return ToPcm16(RenderSong(t->compose()), kMusicPeak);
  return {};
}

const AudioClip* SoundBank::Get(std::string_view name) {
  Bank& b = B();
  if (b.music.valid() && FindMusic(name)) JoinWorker(b);
  if (auto it = b.clips.find(name); it != b.clips.end()) return it->second.get();
  if (!Has(name)) {
    if (b.warned.insert(std::string(name)).second)
      Log::Warning("SoundBank: no sound named \"" + std::string(name) + "\"; playing silence");
    return Silent();
  }
  const Effect* e = FindEffect(name);
  bool loop = e ? e->loop : true;
  auto clip = std::make_unique<AudioClip>(std::string(name), Render(name), loop);
  const AudioClip* raw = clip.get();
  b.clips.emplace(std::string(name), std::move(clip));
  return raw;
}

bool SoundBank::Has(std::string_view name) {
  return FindEffect(name) || FindMusic(name);
}

std::vector<std::string> SoundBank::Names() {
  std::vector<std::string> names;
  for (const Effect& e : B().effects) names.push_back(e.name);
  for (const Track& t : B().music_recipes) names.push_back(t.name);
  return names;
}

void SoundBank::GenerateAll() {
  Bank& b = B();
  JoinWorker(b);
  for (auto& [name, clip] : RenderMusic(MissingMusic(b)))
    b.clips.try_emplace(name, std::move(clip));
  for (const Effect& e : b.effects) Get(e.name);
}

void SoundBank::GenerateAllInBackground() {
  Bank& b = B();
  JoinWorker(b);
  // The worker gets its own copy of the arrangements and shares nothing else with the bank.
  b.music = std::async(std::launch::async, RenderMusic, MissingMusic(b));
  for (const Effect& e : b.effects) Get(e.name);
}

const AudioClip* SoundBank::Silent() {
  Bank& b = B();
  if (!b.silent)
    b.silent = std::make_unique<AudioClip>("Silence",
                                           std::vector<int16_t>(AudioClip::kSampleRate / 20, 0));
  return b.silent.get();
}

}  // namespace sw

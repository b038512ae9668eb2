#include "platform/audio/sound_bank.h"

#include <future>
#include <map>
#include <memory>
#include <set>

#include "platform/audio/sfx_synth.h"
#include "platform/log/log.h"
#include "platform/tasks/once_work.h"
#include "platform/tasks/worker_pool.h"

namespace sw {
namespace {

// Effects peak a little below full scale; music a little lower, as it plays under them.
constexpr float kEffectPeak = 0.89f;
constexpr float kMusicPeak = 0.8f;

using ClipMap = std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>;

// An effect's samples, made once: by a worker ahead of need, or by the first Get.
struct Made {
  OnceWork work;
  std::vector<int16_t> pcm;
};

struct Effect {
  std::string name;
  bool loop;
  SoundBank::EffectRender render;
  std::shared_ptr<Made> made = std::make_shared<Made>();  // shared with the worker making it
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

// The tracks not made yet (the recipes alone: composing them is part of the work).
std::vector<Track> MissingMusic(const Bank& b) {
  std::vector<Track> tracks;
  for (const Track& t : b.music_recipes)
    if (!b.clips.count(t.name)) tracks.push_back(t);
  return tracks;
}

ClipMap ComposeAndRender(const std::vector<Track>& tracks) {
  std::vector<Song> songs;
  for (const Track& t : tracks) {
    songs.push_back(t.compose());
    songs.back().name = t.name;
  }
  return RenderMusic(std::move(songs));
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

std::vector<int16_t> RenderEffect(const SoundBank::EffectRender& render, bool loop) {
  return ToPcm16(render(), kEffectPeak, !loop);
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
  if (const Effect* e = FindEffect(name)) return RenderEffect(e->render, e->loop);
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
  std::unique_ptr<AudioClip> clip;
  if (e) {
    Made& made = *e->made;
    made.work.Do([&] { made.pcm = RenderEffect(e->render, e->loop); });
    clip = std::make_unique<AudioClip>(e->name, std::move(made.pcm), e->loop);
  } else {
    clip = std::make_unique<AudioClip>(std::string(name), Render(name), true);
  }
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
  for (auto& [name, clip] : ComposeAndRender(MissingMusic(b)))
    b.clips.try_emplace(name, std::move(clip));
  for (const Effect& e : b.effects) Get(e.name);
}

void SoundBank::GenerateAllInBackground() {
  Bank& b = B();
  JoinWorker(b);
  WorkerPool& workers = WorkerPool::Shared();
  // Each effect on a worker of its own, made once whoever comes first; the music after them,
  // as one job, with its own copy of the recipes.
  for (const Effect& e : b.effects)
    if (!b.clips.count(e.name))
      workers.Post([made = e.made, render = e.render, loop = e.loop] {
        made->work.Do([&] { made->pcm = RenderEffect(render, loop); });
      });
  auto music = std::make_shared<std::packaged_task<ClipMap()>>(
      [tracks = MissingMusic(b)] { return ComposeAndRender(tracks); });
  b.music = music->get_future();
  workers.Post([music] { (*music)(); });
}

void SoundBank::WaitForEffects() {
  for (const Effect& e : B().effects) Get(e.name);
}

const AudioClip* SoundBank::Silent() {
  Bank& b = B();
  if (!b.silent)
    b.silent = std::make_unique<AudioClip>("Silence",
                                           std::vector<int16_t>(AudioClip::kSampleRate / 20, 0));
  return b.silent.get();
}

}  // namespace sw

#include "platform/audio/sound_bank.h"

#include <algorithm>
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

// A registered sound, effect or music track, and how its samples are made.
struct Sound {
  std::string name;
  bool loop;
  AudioClip::Make make;
  // Its length before it is made (0: unknown until made).
  std::function<float()> seconds;
  std::shared_ptr<AudioClip::Pcm> pcm = std::make_shared<AudioClip::Pcm>();  // shared with workers
};

struct Bank {
  std::vector<Sound> effects;
  std::vector<Sound> music;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
  std::set<std::string, std::less<>> warned;
  std::unique_ptr<AudioClip> silent;
};

Bank& B() {
  static Bank bank;
  return bank;
}

const Sound* Find(std::string_view name) {
  for (const auto* list : {&B().effects, &B().music})
    for (const Sound& s : *list)
      if (name == s.name) return &s;
  return nullptr;
}

void Post(WorkerPool& workers, const Sound& s) {
  workers.Post([pcm = s.pcm, make = s.make] { pcm->work.Do([&] { pcm->samples = make(); }); });
}

}  // namespace

void SoundBank::RegisterEffect(const std::string& name, bool loop, EffectRender render,
                               float seconds) {
  if (Has(name)) return;
  B().effects.push_back(
      {name, loop,
       [render = std::move(render), loop] { return ToPcm16(render(), kEffectPeak, !loop); },
       [seconds] { return std::max(seconds, 0.f); }});
}

void SoundBank::RegisterMusic(const std::string& name, MusicCompose compose) {
  if (Has(name)) return;
  // A song's length comes from its notes, long before its samples.
  B().music.push_back({name, true, [compose] { return ToPcm16(RenderSong(compose()), kMusicPeak); },
                       [compose] { return compose().Seconds(); }});
}

std::vector<int16_t> SoundBank::Render(std::string_view name) {
  const Sound* s = Find(name);
  return s ? s->make() : std::vector<int16_t>{};
}

const AudioClip* SoundBank::Get(std::string_view name) {
  Bank& b = B();
  if (auto it = b.clips.find(name); it != b.clips.end()) return it->second.get();
  const Sound* s = Find(name);
  if (!s) {
    if (b.warned.insert(std::string(name)).second)
      Log::Warning("SoundBank: no sound named \"" + std::string(name) + "\"; playing silence");
    return Silent();
  }
  // The clip is only named here; its samples are made when something first plays it.
  auto clip = std::make_unique<AudioClip>(s->name, s->loop, s->seconds(), s->pcm, s->make);
  const AudioClip* raw = clip.get();
  b.clips.emplace(s->name, std::move(clip));
  return raw;
}

bool SoundBank::Has(std::string_view name) {
  return Find(name) != nullptr;
}

std::vector<std::string> SoundBank::Names() {
  std::vector<std::string> names;
  for (const auto* list : {&B().effects, &B().music})
    for (const Sound& s : *list) names.push_back(s.name);
  return names;
}

void SoundBank::GenerateAll() {
  for (const std::string& name : Names()) Get(name)->samples();
}

void SoundBank::GenerateAllInBackground() {
  Bank& b = B();
  WorkerPool& workers = WorkerPool::Shared();
  // The effects first, then the tracks, one task each; whichever comes first, a worker or a
  // Get, makes a clip, and the other takes it over.
  for (const auto* list : {&b.effects, &b.music})
    for (const Sound& s : *list)
      if (!s.pcm->work.done()) Post(workers, s);
}

void SoundBank::WaitForEffects() {
  for (const Sound& s : B().effects) Get(s.name)->samples();
}

const AudioClip* SoundBank::Silent() {
  Bank& b = B();
  if (!b.silent)
    b.silent = std::make_unique<AudioClip>("Silence",
                                           std::vector<int16_t>(AudioClip::kSampleRate / 20, 0));
  return b.silent.get();
}

}  // namespace sw

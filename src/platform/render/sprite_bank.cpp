#include "platform/render/sprite_bank.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/log/log.h"
#include "platform/render/raster.h"
#include "platform/tasks/once_work.h"
#include "platform/tasks/worker_pool.h"

namespace sw {
namespace {

std::vector<std::pair<std::string, SpriteBank::ArtFamily>>& Families() {
  static std::vector<std::pair<std::string, SpriteBank::ArtFamily>> families;
  return families;
}

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// One listed sprite: its picture, its recipe and the bands it is drawn in (one for most).
struct Sprite {
  SpriteImage image;
  SpriteBank::Recipe draw;
  bool may_band = false;
  int bands = 1;
  std::unique_ptr<OnceWork[]> band_work = std::make_unique<OnceWork[]>(1);
  OnceWork buffer;  // bands write their own rows of one buffer, made by the first of them
  std::atomic<bool> drawn{false};

  void SplitIntoBands() {
    // Bands small enough that a band's canvas stays in the processor's cache while every shape
    // of the picture passes over it: a large picture is bound by memory, not by arithmetic.
    constexpr int kBandRows = 32;
    bands = std::max(1, (image.height + kBandRows - 1) / kBandRows);
    band_work = std::make_unique<OnceWork[]>(static_cast<size_t>(bands));
  }

  // Draws band b (the whole picture when it has one band) into the picture's pixels.
  void Paint(int b) {
    if (bands == 1) {
      Raster r(image.width, image.height);
      draw(r);
      image.rgba = r.ToRGBA8();
      return;
    }
    int first = image.height * b / bands, end = image.height * (b + 1) / bands;
    Raster r(image.width, image.height, first, end - first);
    draw(r);
    buffer.Do([&] { image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4); });
    r.ToRGBA8(image.rgba.data() + static_cast<size_t>(first) * image.width * 4);
  }

  void DrawBand(int b) {
    band_work[b].Do([&] { Paint(b); });
  }

  void Finish() {
    if (drawn.load(std::memory_order_acquire)) return;
    // The bands no worker has begun first, then wait for those being drawn.
    for (int b = 0; b < bands; ++b) band_work[b].TryDo([&] { Paint(b); });
    for (int b = 0; b < bands; ++b) DrawBand(b);
    drawn.store(true, std::memory_order_release);
  }
};

}  // namespace

struct SpriteBank::State {
  std::deque<Sprite> sprites;  // a deque: workers hold on to sprites while more are listed
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> index;
  bool generated = false;
};

SpriteBank::SpriteBank() : state_(std::make_shared<State>()) {}
SpriteBank::~SpriteBank() = default;  // workers still drawing keep the state alive
SpriteBank::SpriteBank(SpriteBank&& other) noexcept : state_(std::move(other.state_)) {
  other.state_ = nullptr;
}
SpriteBank& SpriteBank::operator=(SpriteBank&& other) noexcept {
  state_ = std::move(other.state_);
  other.state_ = nullptr;
  return *this;
}

void SpriteBank::RegisterArt(const std::string& family, ArtFamily draw) {
  auto& all = Families();
  for (const auto& f : all)
    if (f.first == family) return;
  all.emplace_back(family, draw);
}

void SpriteBank::Generate() {
  Generate(&WorkerPool::Shared());
}

void SpriteBank::Generate(WorkerPool* workers) {
  if (!state_) state_ = std::make_shared<State>();
  if (state_->generated) return;
  state_->generated = true;
  for (const auto& f : Families()) f.second(*this);
  if (!workers) return;

  // Largest work first, so no long drawing starts last; a banded picture is one task a band.
  struct Task {
    Sprite* sprite;
    int band;
    long pixels;
  };
  std::vector<Task> tasks;
  for (Sprite& s : state_->sprites) {
    if (s.may_band) s.SplitIntoBands();
    long band_pixels = static_cast<long>(s.image.width) * s.image.height / s.bands;
    for (int b = 0; b < s.bands; ++b) tasks.push_back({&s, b, band_pixels});
  }
  std::stable_sort(tasks.begin(), tasks.end(),
                   [](const Task& a, const Task& b) { return a.pixels > b.pixels; });
  std::weak_ptr<State> weak = state_;
  for (const Task& t : tasks)
    workers->Post([weak, t] {
      // A bank gone meanwhile needs nothing more drawn.
      if (auto alive = weak.lock()) t.sprite->DrawBand(t.band);
    });
}

bool SpriteBank::generated() const {
  return state_ && state_->generated;
}

SpriteImage& SpriteBank::Add(std::string name, int w, int h, Recipe draw, float ppu) {
  return List(std::move(name), w, h, std::move(draw), ppu, false);
}

SpriteImage& SpriteBank::AddInBands(std::string name, int w, int h, Recipe draw, float ppu) {
  return List(std::move(name), w, h, std::move(draw), ppu, true);
}

SpriteImage& SpriteBank::List(std::string name, int w, int h, Recipe draw, float ppu, bool bands) {
  if (!state_) state_ = std::make_shared<State>();
  State& st = *state_;
  if (auto it = st.index.find(name); it != st.index.end()) {
    // A second drawing under one name is an art bug; keep the first so names stay stable.
    Log::Warning("SpriteBank: sprite drawn twice: " + name);
    return st.sprites[static_cast<size_t>(it->second)].image;
  }
  Sprite& s = st.sprites.emplace_back();
  s.image.name = std::move(name);
  s.image.width = std::max(1, w);
  s.image.height = std::max(1, h);
  s.image.pixels_per_unit = ppu;
  s.draw = std::move(draw);
  s.may_band = bands;
  st.index.emplace(s.image.name, static_cast<int>(st.sprites.size()) - 1);
  return s.image;
}

int SpriteBank::Find(std::string_view name) const {
  if (!state_) return -1;
  auto it = state_->index.find(name);
  return it == state_->index.end() ? -1 : it->second;
}

const SpriteImage& SpriteBank::Get(int id) const {
  Sprite& s = state_->sprites[static_cast<size_t>(id)];
  s.Finish();
  return s.image;
}

const SpriteImage* SpriteBank::Get(std::string_view name) const {
  int id = Find(name);
  return id < 0 ? nullptr : &Get(id);
}

const SpriteImage& SpriteBank::Listed(int id) const {
  return state_->sprites[static_cast<size_t>(id)].image;
}

const SpriteImage* SpriteBank::Listed(std::string_view name) const {
  int id = Find(name);
  return id < 0 ? nullptr : &Listed(id);
}

bool SpriteBank::IsDrawn(int id) const {
  const Sprite& s = state_->sprites[static_cast<size_t>(id)];
  if (s.drawn.load(std::memory_order_acquire)) return true;
  for (int b = 0; b < s.bands; ++b)
    if (!s.band_work[b].done()) return false;
  return true;
}

void SpriteBank::DrawAll() const {
  if (!state_) return;
  // Everything no worker has begun first, so this thread never waits while work is left.
  for (Sprite& s : state_->sprites)
    for (int b = 0; b < s.bands; ++b) s.band_work[b].TryDo([&] { s.Paint(b); });
  for (Sprite& s : state_->sprites) s.Finish();
}

int SpriteBank::count() const {
  return state_ ? static_cast<int>(state_->sprites.size()) : 0;
}

std::vector<std::string> SpriteBank::Names() const {
  std::vector<std::string> out;
  if (!state_) return out;
  out.reserve(state_->sprites.size());
  for (const Sprite& s : state_->sprites) out.push_back(s.image.name);
  return out;
}

}  // namespace sw

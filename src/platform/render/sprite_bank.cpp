#include "platform/render/sprite_bank.h"

#include <utility>

#include "platform/log/log.h"
#include "platform/render/raster.h"

namespace sw {
namespace {

std::vector<std::pair<std::string, SpriteBank::ArtFamily>>& Families() {
  static std::vector<std::pair<std::string, SpriteBank::ArtFamily>> families;
  return families;
}

}  // namespace

void SpriteBank::RegisterArt(const std::string& family, ArtFamily draw) {
  auto& all = Families();
  for (const auto& f : all)
    if (f.first == family) return;
  all.emplace_back(family, draw);
}

void SpriteBank::Generate() {
  if (generated()) return;
  sprites_.reserve(256);
  for (const auto& f : Families()) f.second(*this);
}

SpriteImage& SpriteBank::Add(std::string name, int w, int h,
                             const std::function<void(Raster&)>& draw, float ppu) {
  Raster r(w, h);
  draw(r);
  if (auto it = index_.find(name); it != index_.end()) {
    // A second drawing under one name is an art bug; keep the first so names stay stable.
    Log::Warning("SpriteBank: sprite drawn twice: " + name);
    return sprites_[static_cast<size_t>(it->second)];
  }
  SpriteImage img;
  img.name = std::move(name);
  img.width = r.width();
  img.height = r.height();
  img.rgba = r.ToRGBA8();
  img.pixels_per_unit = ppu;
  index_.emplace(img.name, static_cast<int>(sprites_.size()));
  sprites_.push_back(std::move(img));
  return sprites_.back();
}

int SpriteBank::Find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

const SpriteImage* SpriteBank::Get(std::string_view name) const {
  int id = Find(name);
  return id < 0 ? nullptr : &sprites_[static_cast<size_t>(id)];
}

std::vector<std::string> SpriteBank::Names() const {
  std::vector<std::string> out;
  out.reserve(sprites_.size());
  for (const auto& s : sprites_) out.push_back(s.name);
  return out;
}

}  // namespace sw

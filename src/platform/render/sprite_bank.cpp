#include "platform/render/sprite_bank.h"

#include "platform/log/log.h"
#include "platform/render/art.h"
#include "platform/render/raster.h"

namespace sw {

void SpriteBank::Generate() {
  if (generated()) return;
  sprites_.reserve(256);
  art::DrawWorld(*this);
  art::DrawCharacters(*this);
  art::DrawEnemies(*this);
  art::DrawEffects(*this);
  art::DrawInterface(*this);
  art::DrawIcons(*this);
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

const std::vector<std::string>& SpriteBank::EnemyNames() {
  static const std::vector<std::string> names = {"weak_ranged",
                                                 "medium_ranged",
                                                 "strong_ranged",
                                                 "cannon",
                                                 "weak_ranged_plus",
                                                 "medium_ranged_plus",
                                                 "strong_ranged_plus",
                                                 "cannon_plus",
                                                 "weak_ranged_plus_plus",
                                                 "medium_ranged_plus_plus",
                                                 "strong_ranged_plus_plus",
                                                 "cannon_plus_plus",
                                                 "weak_ranged_end",
                                                 "boss_1",
                                                 "boss_2"};
  return names;
}

const std::vector<std::string>& SpriteBank::CursorNames() {
  static const std::vector<std::string> names = {"cursor_white", "cursor_green", "cursor_yellow",
                                                 "cursor_cyan"};
  return names;
}

}  // namespace sw

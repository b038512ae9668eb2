#pragma once
// SpriteBank: every picture of the game, drawn from shapes once at start-up into pixel buffers.
// It needs no renderer (the video backend uploads the pixels), so tests can check the art
// headlessly. What is drawn comes from the families registered with RegisterArt (the game's own
// art registers itself); sprites are found by stable names, and Names() lists them all.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace sw {

class Raster;

/// One picture: straight-alpha RGBA bytes and how it sits in the world.
struct SpriteImage {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, row by row
  /// Texture pixels per world unit; the world size is width / pixels_per_unit.
  float pixels_per_unit = 108;
  /// Point of the picture that sits at the object's position, 0..1 from the top left.
  Vec2 pivot{0.5f, 0.5f};
  /// Looks the same at any rotation (round shots, orbs, glows): drawn unrotated, which is cheaper.
  bool rotation_invariant = false;
  /// Drawn with additive blending (lights and glows).
  bool additive = false;
  Vec2 worldSize() const { return {width / pixels_per_unit, height / pixels_per_unit}; }
};

class SpriteBank {
 public:
  /// Draws one family of sprites into a bank with Add.
  using ArtFamily = void (*)(SpriteBank& bank);

  /// Adds a family to those every bank draws, under a name. The game registers its art at
  /// start-up; a name registered again keeps its first drawing, so registering twice is harmless.
  static void RegisterArt(const std::string& family, ArtFamily draw);
  /// Draws every registered family, in the order registered. Takes a few hundred milliseconds at
  /// most.
  void Generate();
  bool generated() const { return !sprites_.empty(); }

  /// Id of a sprite by name, or -1.
  int Find(std::string_view name) const;
  const SpriteImage& Get(int id) const { return sprites_[static_cast<size_t>(id)]; }
  const SpriteImage* Get(std::string_view name) const;
  int count() const { return static_cast<int>(sprites_.size()); }
  /// Every sprite name, in drawing order (grouped by kind).
  std::vector<std::string> Names() const;

  /// Adds a sprite drawn by `draw` onto a fresh w x h canvas (also used by the art files).
  SpriteImage& Add(std::string name, int w, int h, const std::function<void(Raster&)>& draw,
                   float pixels_per_unit = 108);

  /// The bank the screen draws from: set by the video backend while it is open, else null.
  static const SpriteBank* Active() { return active_; }
  static void SetActive(const SpriteBank* bank) { active_ = bank; }

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<SpriteImage> sprites_;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
  static inline const SpriteBank* active_ = nullptr;
};

}  // namespace sw

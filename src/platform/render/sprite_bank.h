#pragma once
// SpriteBank: every picture of the game, drawn from shapes once at start-up into pixel buffers.
// It needs no renderer (the video backend uploads the pixels), so tests can check the art
// headlessly. Sprites are found by stable names; Names() lists them all for the gallery.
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
  /// Draws every sprite of the game. Takes a few hundred milliseconds at most.
  void Generate();
  bool generated() const { return !sprites_.empty(); }

  /// Id of a sprite by name, or -1.
  int Find(std::string_view name) const;
  const SpriteImage& Get(int id) const { return sprites_[static_cast<size_t>(id)]; }
  const SpriteImage* Get(std::string_view name) const;
  int count() const { return static_cast<int>(sprites_.size()); }
  /// Every sprite name, in drawing order (grouped by kind).
  std::vector<std::string> Names() const;

  /// The thirteen enemy kinds of the waves, weakest first, then the two bosses.
  static const std::vector<std::string>& EnemyNames();
  /// Sprite names of the cursor colours, in the options order (white, green, yellow, cyan).
  static const std::vector<std::string>& CursorNames();
  /// The icon of an item card, staff or hat ("item_7", "staff_2", "hat_4").
  static std::string ItemIcon(int item_id) { return "item_" + std::to_string(item_id); }
  static std::string StaffSprite(int index) { return "staff_" + std::to_string(index); }
  static std::string HatSprite(int index) { return "hat_" + std::to_string(index); }

  /// Adds a sprite drawn by `draw` onto a fresh w x h canvas (also used by the art files).
  SpriteImage& Add(std::string name, int w, int h, const std::function<void(Raster&)>& draw,
                   float pixels_per_unit = 108);

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<SpriteImage> sprites_;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
};

}  // namespace sw

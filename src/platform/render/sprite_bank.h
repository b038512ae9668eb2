#pragma once
// SpriteBank: every picture of the game, drawn from shapes into pixel buffers. It needs no
// renderer (the video backend uploads the pixels), so tests can check the art headlessly. What
// is drawn comes from the families registered with RegisterArt (the game's own art registers
// itself); sprites are found by stable names, and Names() lists them all.
//
// Generate lists the sprites at once and has the workers draw them, largest first; the first
// Get of a picture that is not drawn yet draws it (or waits for the worker drawing it), so the
// first frame waits only for what it shows. Each picture is drawn once, by one thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace sw {

class Raster;
class WorkerPool;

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
  /// Lists one family of sprites into a bank with Add.
  using ArtFamily = void (*)(SpriteBank& bank);
  /// Draws one sprite onto its canvas.
  using Recipe = std::function<void(Raster&)>;

  SpriteBank();
  ~SpriteBank();
  SpriteBank(SpriteBank&&) noexcept;
  SpriteBank& operator=(SpriteBank&&) noexcept;

  /// Adds a family to those every bank draws, under a name. The game registers its art at
  /// start-up; a name registered again keeps its first drawing, so registering twice is harmless.
  static void RegisterArt(const std::string& family, ArtFamily draw);
  /// Lists every registered family's sprites, in the order registered, and has the shared
  /// workers draw them; returns at once.
  void Generate();
  /// The same with the given workers, or with none (null): every picture is then drawn on
  /// first need, on the thread that needs it.
  void Generate(WorkerPool* workers);
  bool generated() const;

  /// Id of a sprite by name, or -1.
  int Find(std::string_view name) const;
  /// The drawn picture: drawn now, or waited for, if it is not yet. Any thread may ask.
  const SpriteImage& Get(int id) const;
  const SpriteImage* Get(std::string_view name) const;
  /// The picture's size and placement as listed, never drawing it (its pixels may be empty):
  /// what logic reads of a sprite (sizes), so a run that draws nothing draws no art. Null for an
  /// unknown name.
  const SpriteImage* Listed(std::string_view name) const;
  const SpriteImage& Listed(int id) const;
  /// The picture is drawn already (never waits).
  bool IsDrawn(int id) const;
  /// Waits until every picture is drawn, drawing those no worker has begun.
  void DrawAll() const;
  int count() const;
  /// Every sprite name, in listing order (grouped by kind).
  std::vector<std::string> Names() const;

  /// Adds a sprite drawn by `draw` onto a fresh w x h canvas when first needed (the art files
  /// list theirs with it). The recipe runs later, maybe on a worker: it captures by value, or
  /// refers to what lives as long as the program. The returned picture's placement (pivot,
  /// flags) may be set at once; its pixels come later.
  SpriteImage& Add(std::string name, int w, int h, Recipe draw, float pixels_per_unit = 108);
  /// The same for a large picture each of whose pixels is drawn on its own (gradients, fills,
  /// glows; no Outline, which reads neighbours): workers draw it in bands at once.
  SpriteImage& AddInBands(std::string name, int w, int h, Recipe draw, float pixels_per_unit = 108);

  /// The bank the screen draws from: set by the video backend while it is open, else null.
  static const SpriteBank* Active() { return active_; }
  static void SetActive(const SpriteBank* bank) { active_ = bank; }

 private:
  struct State;
  SpriteImage& List(std::string name, int w, int h, Recipe draw, float ppu, bool bands);
  std::shared_ptr<State> state_;
  static inline const SpriteBank* active_ = nullptr;
};

}  // namespace sw

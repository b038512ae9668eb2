#pragma once
// Canvas: the root of a screen-space interface, laid out on a 1920 x 1080 reference and
// scaled to the screen. A nested canvas with overrideSorting draws as its own layer. Shown
// canvases are listed (RenderList<Canvas>), so the interface never looks through the scene.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_list.h"

namespace sw::ui {

class Canvas : public ComponentT<Canvas> {
 public:
  static constexpr Vec2 kReferenceSize{1920, 1080};

  /// Canvases draw in increasing order; the higher one takes the pointer first.
  int sortingOrder = 0;
  /// For a nested canvas: draw (and hit-test) as its own layer with its own sortingOrder.
  bool overrideSorting = false;
  /// 0 scales by the width, 1 by the height, between them a blend (logarithmic).
  float matchWidthOrHeight = 0.5f;

  /// True for a canvas with no canvas above it, or one that sorts on its own.
  bool isLayer() const;
  /// Pixels per canvas unit on a screen of `screen` pixels.
  float ScaleFactor(Vec2 screen) const { return ScaleFor(screen, matchWidthOrHeight); }
  /// Pixels per canvas unit for a given width/height blend.
  static float ScaleFor(Vec2 screen, float match);
  /// The whole screen in canvas units.
  Rect ReferenceRect(Vec2 screen) const;

  /// Order of creation (a copy counts as new): equal sorting orders draw in this order.
  uint64_t creationOrder() const { return stamp_.value; }

  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;

 private:
  // Numbered when made; a copy takes a new number, so an instantiated canvas sorts after the
  // canvases that existed before it.
  struct Stamp {
    Stamp() : value(++counter) {}
    Stamp(const Stamp&) : value(++counter) {}
    Stamp& operator=(const Stamp&) { return *this; }
    uint64_t value;
    static inline uint64_t counter = 0;
  };

  friend class RenderList<Canvas>;
  RenderList<Canvas>::Slot render_slot_;
  Stamp stamp_;
};

}  // namespace sw::ui

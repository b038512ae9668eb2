#pragma once
// SpriteRenderer: draws one sprite of the bank at its object's position, rotation and scale.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_list.h"

namespace sw {

class SpriteRenderer : public ComponentT<SpriteRenderer> {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string sprite_name, int order = 0)
      : sprite(std::move(sprite_name)), sortingOrder(order) {}

  /// Name of a sprite of the SpriteBank; an unknown name draws nothing.
  std::string sprite;
  /// Tint multiplied into the sprite; alpha fades it.
  Color color = Color::White();
  /// Higher orders are drawn on top.
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  /// Size in world units before the object's scale; zero means the sprite's own size
  /// (its pixels over its pixels per unit).
  Vec2 size{0, 0};

  /// Order in which it became shown; equal sorting orders draw in this order.
  uint64_t sequence() const { return render_slot_.sequence(); }

  void OnEnable() override;
  void OnDisable() override;
  ~SpriteRenderer() override;

  // Filled by the renderer: the bank id resolved for `sprite`, re-resolved when the name changes.
  mutable int resolved_id_ = -1;
  mutable std::string resolved_name_;

 private:
  friend class RenderList<SpriteRenderer>;
  RenderList<SpriteRenderer>::Slot render_slot_;
};

}  // namespace sw

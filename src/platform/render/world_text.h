#pragma once
// WorldText: text standing in the arena (damage numbers), centred on its object.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_list.h"

namespace sw {

class WorldText : public ComponentT<WorldText> {
 public:
  std::string text;
  Color color = Color::White();
  /// Letter height in world units, before the object's scale.
  float size = 0.45f;
  int sortingOrder = 100;
  bool bold = true;
  /// Dark rim so the number reads over any background.
  bool outline = true;

  /// Order in which it became shown; equal sorting orders draw in this order.
  uint64_t sequence() const { return render_slot_.sequence(); }

  void OnEnable() override;
  void OnDisable() override;
  ~WorldText() override;

 private:
  friend class RenderList<WorldText>;
  RenderList<WorldText>::Slot render_slot_;
};

}  // namespace sw

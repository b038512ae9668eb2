#pragma once
// TouchSticksView: draws the two on-screen sticks on a touch screen: each stick's base in its
// corner and its knob pushed the way the stick points. Off a touch screen they stay hidden.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {
class OnScreenStick;
namespace ui {
class RectTransform;
}
}  // namespace sw

namespace sw::game {

class TouchSticksView : public ComponentT<TouchSticksView> {
 public:
  struct Stick {
    Ref<OnScreenStick> stick;
    Ref<GameObject> base;
    Ref<ui::RectTransform> knob;
  };
  Stick move;
  Stick aim;
  /// How far (canvas units) a fully pushed knob leaves the base's centre.
  float reach = 80;

  void Update() override;

 private:
  void Show(const Stick& s, bool shown) const;
};

}  // namespace sw::game

#pragma once
// ReplayBanner: the "Replay" banner over a replay (with the speed, or that it is paused, and
// under it the viewer's keys). It goes where it covers no text of the screen shown (no title,
// no number) and no control: the first of a few places along the screen's edges that is clear,
// kept for as long as it stays clear, so it moves only when a screen takes its place.
#include <vector>

#include "platform/core/math.h"

namespace sw {
class Painter;
class Scene;
}  // namespace sw

namespace sw::replay {

class ReplayBanner {
 public:
  /// Draws the banner over `scene`'s interface (as drawn into `painter` this frame).
  void Draw(Painter& painter, const Scene* scene, bool paused, int speed, bool keys);

  /// The banner's box (with the keys' line when `keys`) on the painter's screen, clear of
  /// `texts` where a place is; where none is, the place that covers least of them.
  Rect Place(Painter& painter, bool keys, const std::vector<Rect>& texts);

  /// The screen boxes of what the banner must not cover on `scene`: the texts shown (each as
  /// wide as its letters) and the controls.
  static std::vector<Rect> KeptClear(const Scene& scene, Painter& painter);

 private:
  int place_ = 0;
};

}  // namespace sw::replay

#pragma once
// The shown graphics of a scene in drawing order (canvas layers by sorting order, then the
// tree depth first), with their screen boxes. The drawer paints it front to back; the event
// system hit-tests it back to front, so what is drawn on top takes the pointer.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sw {
class Scene;
}

namespace sw::ui {

class Graphic;

struct GraphicEntry {
  Graphic* graphic = nullptr;
  HandleTable::Handle handle;  // the graphic's, to tell one destroyed since the list was made
  Rect box;                    // screen pixels
  float alpha = 1;             // canvas groups' alpha
  bool blocks = true;          // canvas groups let the pointer hit it
  bool clipped = false;
  Rect clip;        // screen pixels, when clipped
  float scale = 1;  // pixels per canvas unit
};

/// Lays out the layout groups that need it and lists every drawable graphic into `out`.
void CollectGraphics(const Scene& scene, Vec2 screen, std::vector<GraphicEntry>& out);
/// The same as a new list.
std::vector<GraphicEntry> CollectGraphics(const Scene& scene, Vec2 screen);

/// The topmost entry the point hits (raycast target, groups not blocking, inside any clip);
/// entries whose graphic is gone are passed over.
const GraphicEntry* HitTest(const std::vector<GraphicEntry>& list, Vec2 point);

/// One frame's graphic list, made when the interface is drawn and hit-tested until the end of
/// the next frame's logic: the pointer hits what the player sees, and the scene's interface is
/// walked once a frame. Without a draw that recent (headless frames draw only when asked) or at
/// another screen size, a hit test makes a list of its own.
class FrameGraphics {
 public:
  /// Makes the list anew for drawing and keeps it as the one shown.
  const std::vector<GraphicEntry>& MakeForDrawing(const Scene& scene, Vec2 screen);
  /// The list to hit-test now.
  const std::vector<GraphicEntry>& ForHitTest(const Scene& scene, Vec2 screen);
  /// Whether the next hit test at `screen` uses the list last drawn.
  bool HasShown(const Scene& scene, Vec2 screen) const;
  /// Forgets the list.
  void Clear();

 private:
  std::vector<GraphicEntry> list_;
  const Scene* scene_ = nullptr;
  Vec2 screen_;
  long frame_ = 0;
  bool shown_ = false;
};

}  // namespace sw::ui

#pragma once
// The shown graphics of a scene in drawing order (canvas layers by sorting order, then the
// tree depth first), with their screen boxes. The drawer paints it front to back; the event
// system hit-tests it back to front, so what is drawn on top takes the pointer.
#include <vector>

#include "platform/core/math.h"

namespace sw {
class Scene;
}

namespace sw::ui {

class Graphic;

struct GraphicEntry {
  Graphic* graphic = nullptr;
  Rect box;            // screen pixels
  float alpha = 1;     // canvas groups' alpha
  bool blocks = true;  // canvas groups let the pointer hit it
  bool clipped = false;
  Rect clip;        // screen pixels, when clipped
  float scale = 1;  // pixels per canvas unit
};

/// Lays out the scene's layout groups and lists every drawable graphic.
std::vector<GraphicEntry> CollectGraphics(const Scene& scene, Vec2 screen);

/// The topmost entry the point hits (raycast target, groups not blocking, inside any clip).
const GraphicEntry* HitTest(const std::vector<GraphicEntry>& list, Vec2 point);

}  // namespace sw::ui

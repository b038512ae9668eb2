#pragma once
// Draws a scene's interface through a Painter: canvases by sorting order, each tree depth first,
// with the widgets' state colours, the canvas groups' alpha and a frame around the selection.
namespace sw {
class Painter;
class Scene;
}  // namespace sw

namespace sw::ui {

/// Paints every shown canvas of the scene, in screen pixels of the painter's size.
void DrawCanvases(const Scene& scene, Painter& painter);

}  // namespace sw::ui

namespace sw {
/// The drawer as main() and the video overlay refer to it.
using ui::DrawCanvases;
}  // namespace sw

/*
 * Keeps the line in the shared RenderList while it is enabled, and takes it out on destruction
 * too.
 */
#include "platform/render/line_renderer.h"

namespace sw {

void LineRenderer::OnEnable() {
  RenderList<LineRenderer>::Join(this, render_slot_);
}
void LineRenderer::OnDisable() {
  RenderList<LineRenderer>::Leave(this, render_slot_);
}
LineRenderer::~LineRenderer() {
  RenderList<LineRenderer>::Leave(this, render_slot_);
}

}  // namespace sw

/*
 * Lists the sprite while it is enabled; the destructor's Leave does nothing if OnDisable already
 * ran.
 */
#include "platform/render/sprite_renderer.h"

namespace sw {

void SpriteRenderer::OnEnable() {
  RenderList<SpriteRenderer>::Join(this, render_slot_);
}
void SpriteRenderer::OnDisable() {
  RenderList<SpriteRenderer>::Leave(this, render_slot_);
}
SpriteRenderer::~SpriteRenderer() {
  RenderList<SpriteRenderer>::Leave(this, render_slot_);
}

}  // namespace sw

/*
 * Lists the text while it is enabled; leaving again at destruction prevents a dangling list entry.
 */
#include "platform/render/world_text.h"

namespace sw {

void WorldText::OnEnable() {
  RenderList<WorldText>::Join(this, render_slot_);
}
void WorldText::OnDisable() {
  RenderList<WorldText>::Leave(this, render_slot_);
}
WorldText::~WorldText() {
  RenderList<WorldText>::Leave(this, render_slot_);
}

}  // namespace sw

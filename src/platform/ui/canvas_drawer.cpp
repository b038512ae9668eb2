#include "platform/ui/canvas_drawer.h"

#include "platform/core/game_object.h"
#include "platform/render/painter.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphic_list.h"
#include "platform/ui/selectable.h"

namespace sw::ui {
namespace {

// The graphic that shows the selection, when the selected widget asks for a frame.
const Graphic* FocusGraphic(const Selectable** owner) {
  EventSystem* es = EventSystem::current();
  GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
  if (!sel || !sel->activeInHierarchy()) return nullptr;
  auto* s = sel->GetComponent<Selectable>();
  if (!s || !s->focusOutline || !s->isActiveAndEnabled()) return nullptr;
  *owner = s;
  return s->targetGraphic.get();
}

}  // namespace

void DrawCanvases(const Scene& scene, Painter& painter) {
  Vec2 screen{static_cast<float>(painter.width()), static_cast<float>(painter.height())};
  // The event system keeps what is drawn here, so its hit tests until the next draw hit what
  // the player sees without walking the interface again.
  EventSystem* es = EventSystem::current();
  std::vector<GraphicEntry> own;
  const std::vector<GraphicEntry>* drawn = &own;
  if (es && es->scene() == &scene)
    drawn = &es->frameGraphics().MakeForDrawing(scene, screen);
  else
    CollectGraphics(scene, screen, own);
  const std::vector<GraphicEntry>& list = *drawn;
  const Selectable* focus_owner = nullptr;
  const Graphic* focus = FocusGraphic(&focus_owner);
  for (const GraphicEntry& e : list) {
    Color c = e.graphic->FinalColor(e.alpha);
    bool is_focus = focus && e.graphic == focus;
    if (c.a <= 0 && !is_focus) continue;
    if (e.clipped) painter.PushClip(e.clip);
    if (c.a > 0) e.graphic->Draw(painter, e.box, c, e.scale);
    if (is_focus) {
      // A frame as well as the tint, so the focus reads on any colour of widget.
      float t = 3 * e.scale;
      Rect r{e.box.x - t, e.box.y - t, e.box.w + 2 * t, e.box.h + 2 * t};
      Color fc = focus_owner->colors.selectedColor;
      painter.StrokeRect(r, fc.WithAlpha(e.alpha), t);
    }
    if (e.clipped) painter.PopClip();
  }
}

}  // namespace sw::ui

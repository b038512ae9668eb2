#pragma once
// Checks of what a player sees on the interface: texts that do not fit their box or spill out
// of the panel, button or card they sit on, controls and panels drawn over one another, what a
// screen's backdrop leaves uncovered, and the widgets the focus can reach by directions alone
// from a starting widget.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/painter.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphic_list.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace sw::test {

inline std::string PathOf(const GameObject* g) {
  std::string path = g->name;
  for (const GameObject* p = g->parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

/// Lines the text takes when wrapped at `width` pixels, breaking at spaces like the renderer.
inline int WrappedLines(Painter& p, const std::string& text, const TextStyle& style, float width,
                        float* widest) {
  int lines = 0;
  *widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string paragraph = text.substr(start, end - start);
    std::string line;
    size_t pos = 0;
    ++lines;
    while (pos <= paragraph.size()) {
      size_t space = paragraph.find(' ', pos);
      if (space == std::string::npos) space = paragraph.size();
      const std::string word = paragraph.substr(pos, space - pos);
      const std::string tried = line.empty() ? word : line + " " + word;
      if (!line.empty() && p.MeasureText(tried, style).x > width) {
        *widest = std::max(*widest, p.MeasureText(line, style).x);
        ++lines;
        line = word;
      } else {
        line = tried;
      }
      pos = space + 1;
    }
    *widest = std::max(*widest, p.MeasureText(line, style).x);
    start = end + 1;
  }
  return lines;
}

/// Every shown, non-empty text of the scene (under `within` when given) that is wider or taller
/// than its box, or whose drawn words leave the nearest panel, button or card below it; one line
/// a fault.
inline std::vector<std::string> TextOverflows(const Scene& scene, Painter& p,
                                              const GameObject* within = nullptr) {
  std::vector<std::string> faults;
  const Vec2 screen{static_cast<float>(p.width()), static_cast<float>(p.height())};
  for (ui::Text* t : scene.FindObjectsOfType<ui::Text>()) {
    if (!t->enabled() || t->text.empty() || t->color.a <= 0) continue;
    if (within && !t->transform().IsChildOf(&within->transform())) continue;
    auto* rt = t->GetComponent<ui::RectTransform>();
    ui::Canvas* canvas = rt ? rt->RootCanvas() : nullptr;
    if (!canvas) continue;
    const float scale = canvas->ScaleFactor(screen) * rt->ZoomOf(screen).factor;
    const Rect box = rt->ScreenRect(screen);
    TextStyle style;
    style.size = std::round(t->fontSize * scale);
    style.bold = t->bold;
    style.font = t->font;
    const float line_h = p.MeasureText("Ág", style).y;
    float w = 0, h = 0;
    if (t->wrap) {
      float widest = 0;
      const int lines = WrappedLines(p, t->text, style, box.w, &widest);
      w = widest;
      h = static_cast<float>(lines) * line_h;
    } else {
      const Vec2 size = p.MeasureText(t->text, style);
      w = size.x;
      h = size.y;
    }
    // A line's height carries room above and below the letters: a quarter of it may stick out.
    const float slack_h = line_h * 0.25f;
    const std::string where = PathOf(t->gameObject()) + " \"" + t->text + "\"";
    if (w > box.w + 1 || h > box.h + slack_h) {
      faults.push_back(where + " needs " + std::to_string(int(w)) + "x" + std::to_string(int(h)) +
                       " in " + std::to_string(int(box.w)) + "x" + std::to_string(int(box.h)));
      continue;
    }
    // Where the words are drawn, by the alignment.
    const int a = static_cast<int>(t->alignment);
    float x = box.x, y = box.y;
    if (a % 3 == 1) x += (box.w - w) / 2;
    if (a % 3 == 2) x += box.w - w;
    if (a / 3 == 1) y += (box.h - h) / 2;
    if (a / 3 == 2) y += box.h - h;
    // Inside a scrolling list only the sides count: up and down is where the list scrolls.
    bool scrolled = false;
    for (GameObject* g = t->gameObject()->parent(); g; g = g->parent()) {
      if (g->GetComponent<ui::RectMask2D>()) scrolled = true;
      auto* img = g->GetComponent<ui::Image>();
      auto* grt = g->GetComponent<ui::RectTransform>();
      if (!img || !grt || !img->enabled() || img->color.a <= 0) continue;
      const Rect o = grt->ScreenRect(screen);
      if (x < o.x - 1 || x + w > o.x + o.w + 1 ||
          (!scrolled && (y + slack_h < o.y - 1 || y + h - slack_h > o.y + o.h + 1)))
        faults.push_back(where + " spills out of " + PathOf(g));
      break;
    }
  }
  return faults;
}

/// Every shown picture or text of the scene's canvases that is drawn (where not clipped away)
/// past the edges of a `screen` sized screen; boxes that fill their whole canvas (backdrops)
/// do not count. One line a fault.
inline std::vector<std::string> OffScreen(const Scene& scene, Vec2 screen) {
  std::vector<std::string> faults;
  for (const ui::GraphicEntry& e : ui::CollectGraphics(scene, screen)) {
    if (e.graphic->FinalColor(e.alpha).a <= 0) continue;
    if (auto* t = dynamic_cast<ui::Text*>(e.graphic); t && t->text.empty()) continue;
    auto* rt = e.graphic->GetComponent<ui::RectTransform>();
    ui::Canvas* canvas = rt ? rt->RootCanvas() : nullptr;
    if (!canvas) continue;
    const Rect all = canvas->ReferenceRect(screen), own = rt->CanvasRect(screen);
    if (own.w >= all.w - 1 && own.h >= all.h - 1) continue;
    Rect r = e.box;
    if (e.clipped) {
      const float x0 = std::max(r.x, e.clip.x), y0 = std::max(r.y, e.clip.y);
      const float x1 = std::min(r.x + r.w, e.clip.x + e.clip.w);
      const float y1 = std::min(r.y + r.h, e.clip.y + e.clip.h);
      if (x1 <= x0 || y1 <= y0) continue;
      r = {x0, y0, x1 - x0, y1 - y0};
    }
    if (r.x < -1 || r.y < -1 || r.x + r.w > screen.x + 1 || r.y + r.h > screen.y + 1)
      faults.push_back(PathOf(e.graphic->gameObject()) + " at " + std::to_string(int(r.x)) + "," +
                       std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
                       std::to_string(int(r.h)));
  }
  return faults;
}

/// A picture that fills the screen at least `dim` opaque: a backdrop, which puts everything drawn
/// before it behind the screen it belongs to.
inline bool IsBackdrop(const ui::GraphicEntry& e, Vec2 screen, float dim = 0.4f) {
  return e.box.x <= 1 && e.box.y <= 1 && e.box.x + e.box.w >= screen.x - 1 &&
         e.box.y + e.box.h >= screen.y - 1 && e.graphic->FinalColor(e.alpha).a >= dim;
}

/// The boxes a player tells apart on the screen: controls (widgets that take the focus) and
/// panels (pictures that hold others), as drawn (zoomed, cut to the list they scroll in), each
/// with the backdrops drawn before it. Where two of them between the same backdrops (on the
/// same screen), neither inside the other, overlap, one line a fault.
inline std::vector<std::string> Overlapping(const Scene& scene, Vec2 screen) {
  struct Box {
    const GameObject* object;
    Rect r;
    int layer;
  };
  std::vector<Box> boxes;
  std::set<const GameObject*> seen;
  auto in_control = [](const GameObject* g) {
    for (const GameObject* p = g->parent(); p; p = p->parent())
      if (p->GetComponent<ui::Selectable>()) return true;
    return false;
  };
  int layer = 0;
  for (const ui::GraphicEntry& e : ui::CollectGraphics(scene, screen)) {
    if (IsBackdrop(e, screen)) ++layer;
    if (e.graphic->FinalColor(e.alpha).a <= 0.05f) continue;
    const GameObject* g = e.graphic->gameObject();
    if (seen.count(g) || in_control(g)) continue;
    const ui::Selectable* widget = g->GetComponent<ui::Selectable>();
    const bool control =
        widget && widget->IsActive() &&
        (widget->IsInteractable() || widget->navigation.mode != ui::Navigation::Mode::None);
    bool holds = false;
    for (const Transform* child : g->transform().children())
      if (child->gameObject()->activeSelf()) holds = true;
    const bool panel = !widget && holds && dynamic_cast<const ui::Image*>(e.graphic);
    if (!control && !panel) continue;
    Rect r = e.box;
    if (r.w >= screen.x - 1 && r.h >= screen.y - 1) continue;
    if (e.clipped) {
      const float x0 = std::max(r.x, e.clip.x), y0 = std::max(r.y, e.clip.y);
      const float x1 = std::min(r.x + r.w, e.clip.x + e.clip.w);
      const float y1 = std::min(r.y + r.h, e.clip.y + e.clip.h);
      if (x1 <= x0 || y1 <= y0) continue;
      r = {x0, y0, x1 - x0, y1 - y0};
    }
    seen.insert(g);
    boxes.push_back({g, r, layer});
  }
  std::vector<std::string> faults;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      if (a.layer != b.layer || a.object->transform().IsChildOf(&b.object->transform()) ||
          b.object->transform().IsChildOf(&a.object->transform()))
        continue;
      const float w = std::min(a.r.x + a.r.w, b.r.x + b.r.w) - std::max(a.r.x, b.r.x);
      const float h = std::min(a.r.y + a.r.h, b.r.y + b.r.h) - std::max(a.r.y, b.r.y);
      if (w > 1 && h > 1)
        faults.push_back(PathOf(a.object) + " and " + PathOf(b.object) + " overlap by " +
                         std::to_string(int(w)) + "x" + std::to_string(int(h)));
    }
  return faults;
}

/// The shown pictures under any of `roots`: all of them, or with `behind_backdrop` those that
/// no backdrop of another part of the interface is drawn after (so they show over the screen
/// instead of under it). One path a fault.
inline std::vector<std::string> ShownOf(const Scene& scene, Vec2 screen,
                                        const std::vector<const GameObject*>& roots,
                                        bool behind_backdrop) {
  const std::vector<ui::GraphicEntry> list = ui::CollectGraphics(scene, screen);
  auto under = [&roots](const ui::GraphicEntry& e) {
    for (const GameObject* r : roots)
      if (r && e.graphic->transform().IsChildOf(&r->transform())) return true;
    return false;
  };
  size_t covered_up_to = 0;  // entries before this one lie under a backdrop
  for (size_t i = 0; i < list.size(); ++i)
    if (!under(list[i]) && IsBackdrop(list[i], screen)) covered_up_to = i;
  std::vector<std::string> faults;
  for (size_t i = 0; i < list.size(); ++i) {
    const ui::GraphicEntry& e = list[i];
    if (!under(e) || e.graphic->FinalColor(e.alpha).a <= 0.05f) continue;
    if (auto* t = dynamic_cast<ui::Text*>(e.graphic); t && t->text.empty()) continue;
    if (behind_backdrop && i < covered_up_to) continue;
    faults.push_back(PathOf(e.graphic->gameObject()));
  }
  return faults;
}

/// How much of what `under` draws still shows through the backdrops drawn after it: 1 with none,
/// 0 when one is opaque. The most of any of its shown pictures.
inline float ShowingThrough(const Scene& scene, Vec2 screen, const GameObject* under) {
  const std::vector<ui::GraphicEntry> list = ui::CollectGraphics(scene, screen);
  float most = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].graphic->transform().IsChildOf(&under->transform())) continue;
    float through = list[i].graphic->FinalColor(list[i].alpha).a;
    for (size_t j = i + 1; j < list.size(); ++j)
      if (!list[j].graphic->transform().IsChildOf(&under->transform()) &&
          IsBackdrop(list[j], screen, 0))
        through *= 1 - list[j].graphic->FinalColor(list[j].alpha).a;
    most = std::max(most, through);
  }
  return most;
}

/// The widgets the focus reaches from `from` by moving up, down, left and right.
inline std::set<ui::Selectable*> Reachable(ui::Selectable* from) {
  std::set<ui::Selectable*> seen{from};
  std::vector<ui::Selectable*> todo{from};
  while (!todo.empty()) {
    ui::Selectable* s = todo.back();
    todo.pop_back();
    for (ui::Selectable* n : {s->FindSelectableOnUp(), s->FindSelectableOnDown(),
                              s->FindSelectableOnLeft(), s->FindSelectableOnRight()})
      if (n && n->IsActive() && seen.insert(n).second) todo.push_back(n);
  }
  return seen;
}

/// The shown widgets under `root` that take the focus.
inline std::set<ui::Selectable*> WidgetsOn(GameObject* root) {
  std::set<ui::Selectable*> out;
  for (ui::Selectable* s : root->GetComponentsInChildren<ui::Selectable>())
    if (s->IsActive() && s->IsInteractable() && s->navigation.mode != ui::Navigation::Mode::None)
      out.insert(s);
  return out;
}

}  // namespace sw::test

/*
 * Finds a spot for the replay banner where it hides as little as possible, and draws it there.
 * Draw asks KeptClear for the boxes of visible texts and controls, passes them to Place, then
 * paints the banner and, when wanted, the keys' line inside the rectangle it gets back. Place
 * weighs candidate rectangles by how much of those boxes they cover. The chosen index stays in
 * place_ between frames, and a new one is looked for only once the present spot is covered.
 */
#include "replay/replay_banner.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/game_object.h"
#include "platform/localization/localization.h"
#include "platform/render/painter.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic_list.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace sw::replay {
namespace {

// The banner and the keys' line under it, in pixels of a 1080 high screen.
constexpr float kBannerW = 460, kBannerH = 68, kKeysH = 32, kKeysPad = 24, kGap = 4, kMargin = 16;

// The shared area in square pixels, 0 when the boxes lie apart or only touch. Spans 0 to 10 and 8
// to 20 share 2 across; with 5 shared down, that makes 10. Both sides are tested, since two
// negative ones would multiply to a positive area.
float Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// The places in the order tried: under the wave counter (where the running game shows no
// title), then the corners and the sides.
std::array<Rect, 11> Places(Vec2 screen, Vec2 size, float scale) {
  const float m = kMargin * scale, under_wave = 128 * scale;
  const float left = m, centre = (screen.x - size.x) / 2, right = screen.x - size.x - m;
  const float top = m, bottom = screen.y - size.y - m, middle = (screen.y - size.y) / 2;
  auto at = [size](float x, float y) { return Rect{x, y, size.x, size.y}; };
  return {at(centre, under_wave), at(right, bottom),  at(left, bottom), at(right, under_wave),
          at(left, under_wave),   at(centre, bottom), at(left, top),    at(right, top),
          at(right, middle),      at(left, middle),   at(centre, top)};
}

// Place measures the keys' line with this style and Draw paints with it, so the room reserved
// matches the letters drawn.
TextStyle KeysStyle(float scale) {
  TextStyle style;
  style.size = 24 * scale;
  style.color = {0.88f, 0.9f, 1, 1};
  style.align = TextAlign::Center;
  style.outline = true;
  return style;
}

}  // namespace

std::vector<Rect> ReplayBanner::KeptClear(const Scene& scene, Painter& painter) {
  const Vec2 screen{static_cast<float>(painter.width()), static_cast<float>(painter.height())};
  // What the interface drew this frame, when it did; else a list of its own.
  std::vector<ui::GraphicEntry> own;
  const std::vector<ui::GraphicEntry>* list = &own;
  ui::EventSystem* es = ui::EventSystem::current();
  if (es && es->scene() == &scene)
    list = &es->frameGraphics().ForHitTest(scene, screen);
  else
    ui::CollectGraphics(scene, screen, own);
  std::vector<Rect> out;
  for (const ui::GraphicEntry& e : *list) {
    // Faded out graphics hold no room, so an invisible title does not push the banner away.
    if (e.graphic->FinalColor(e.alpha).a <= 0.01f) continue;
    const auto* text = dynamic_cast<const ui::Text*>(e.graphic);
    // The controls too (buttons, cards, sliders), so the banner never hides what is pressed.
    const GameObject* owner = e.graphic->gameObject();
    const auto* control = owner ? owner->GetComponent<ui::Selectable>() : nullptr;
    // Only the graphic a control names as its target counts as the control; another one on the
    // same object needs text of its own to be kept.
    const bool is_control = control && control->targetGraphic.get() == e.graphic;
    if (!(text && !text->text.empty()) && !is_control) continue;
    Rect box = e.box;
    // Only the part inside the clip shows: a box from 100 to 300 clipped to 150 to 250 keeps 100
    // pixels, and one wholly outside is dropped.
    if (e.clipped) {
      const float x0 = std::max(box.x, e.clip.x), y0 = std::max(box.y, e.clip.y);
      const float x1 = std::min(box.x + box.w, e.clip.x + e.clip.w);
      const float y1 = std::min(box.y + box.h, e.clip.y + e.clip.h);
      if (x1 <= x0 || y1 <= y0) continue;
      box = {x0, y0, x1 - x0, y1 - y0};
    }
    if (!text || text->text.empty()) {
      out.push_back(box);
      continue;
    }
    // A line narrower than its box takes only its letters' width, placed as it is aligned.
    TextStyle style;
    style.size = text->fontSize * e.scale;
    style.bold = text->bold;
    style.font = text->font;
    const float w = painter.MeasureText(text->text, style).x;
    if (w < box.w) {
      // Relies on the alignment values running in rows of three: 4 gives 1, the centre. A text 120
      // wide, centred in a box 300 wide at x 100, then starts at 190.
      const int column = static_cast<int>(text->alignment) % 3;  // left, centre, right
      const float x = column == 0   ? box.x
                      : column == 1 ? box.x + (box.w - w) / 2
                                    : box.x + box.w - w;
      box = {x, box.y, w, box.h};
    }
    out.push_back(box);
  }
  return out;
}

Rect ReplayBanner::Place(Painter& painter, bool keys, const std::vector<Rect>& texts) {
  const Vec2 screen{static_cast<float>(painter.width()), static_cast<float>(painter.height())};
  const float scale = screen.y / 1080.0f;
  // As wide as the banner, or as the keys' line is in the language shown.
  const float keys_w =
      keys ? painter.MeasureText(Localization::GetText("UI", "replay_keys"), KeysStyle(scale)).x +
                 kKeysPad * scale
           : 0;
  const Vec2 size{std::max(kBannerW * scale, keys_w),
                  (kBannerH + (keys ? kGap + kKeysH : 0)) * scale};
  const auto places = Places(screen, size, scale);
  // Each text adds its own share, so where two texts overlap the area counts twice; the sum is 0
  // only when the place is clear.
  auto covered = [&texts](const Rect& r) {
    float sum = 0;
    for (const Rect& t : texts) sum += Overlap(r, t);
    return sum;
  };
  // The range test comes first because it guards the indexing after it. An index is kept rather
  // than a rectangle, so the banner follows a change of screen size.
  if (place_ < 0 || place_ >= static_cast<int>(places.size()) || covered(places[place_]) > 0) {
    int best = 0;
    // Negative means nothing measured yet. The strict comparison below keeps the earlier place on
    // a tie: areas of 500, 200 and 200 give the second.
    float least = -1;
    for (int i = 0; i < static_cast<int>(places.size()); ++i) {
      const float c = covered(places[i]);
      if (least < 0 || c < least) {
        best = i;
        least = c;
      }
      if (c == 0) break;
    }
    place_ = best;
  }
  return places[place_];
}

void ReplayBanner::Draw(Painter& p, const Scene* scene, bool paused, int speed, bool keys) {
  const float scale = static_cast<float>(p.height()) / 1080.0f;
  const Rect place = Place(p, keys, scene ? KeptClear(*scene, p) : std::vector<Rect>{});
  // A long keys' line makes the place wider than the banner, which is then centred in it: in a
  // place 600 wide at scale 1 it starts 70 in.
  const Rect box{place.x + (place.w - kBannerW * scale) / 2, place.y, kBannerW * scale,
                 kBannerH * scale};
  p.FillRect(box, {0.05f, 0.02f, 0.12f, 0.82f});
  p.StrokeRect(box, {1, 0.86f, 0.42f, 1}, 3 * scale);
  std::string text = Localization::GetText("UI", "replay");
  text +=
      paused ? "  " + Localization::GetText("UI", "paused") : "  " + std::to_string(speed) + "x";
  TextStyle style;
  style.size = 40 * scale;
  style.color = {1, 0.86f, 0.42f, 1};
  style.align = TextAlign::Center;
  style.bold = true;
  style.outline = true;
  p.Text(text, box, style);
  if (!keys) return;
  p.Text(Localization::GetText("UI", "replay_keys"),
         {place.x, box.y + box.h + kGap * scale, place.w, kKeysH * scale}, KeysStyle(scale));
}

}  // namespace sw::replay

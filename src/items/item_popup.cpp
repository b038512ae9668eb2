/*
 * Each Update measures the parent's box, turns the pointer or the pinned card into a point inside
 * it, and lets PlaceAt move the popup there. Points are in canvas units relative to that box, so
 * placement does not depend on the canvas scale.
 */
#include "items/item_popup.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/devices/devices.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace sw {
namespace {

// The pointer: the first finger on a touch screen, else the mouse.
Vec2 PointerPosition() {
  const auto& fingers = Devices::fingers();
  return fingers.empty() ? Devices::mousePosition() : fingers.front().position;
}

}  // namespace

void ItemPopup::SetItem(const Item* item) {
  if (!item) return;
  // The strings are fetched once, here, so a change of language shows only after the next call.
  if (ui::Text* t = title_text.get()) t->text = item->LocalizedName.GetLocalizedString();
  if (ui::Text* t = description_text.get())
    t->text = item->LocalizedDescription.GetLocalizedString();
}

ui::Canvas* ItemPopup::ParentCanvas() {
  // The search starts at the parent, so a canvas on the popup itself is not taken. It is repeated
  // on later calls until one is found.
  if (!_parentCanvas)
    if (GameObject* parent = gameObject()->parent())
      _parentCanvas = parent->GetComponentInParent<ui::Canvas>();
  return _parentCanvas.get();
}

ui::RectTransform* ItemPopup::rectTransform() const {
  return GetComponent<ui::RectTransform>();
}

Camera* ItemPopup::MainCamera() {
  if (!_mainCam) _mainCam = Camera::main();
  return _mainCam.get();
}

void ItemPopup::PinTo(ui::RectTransform* target) {
  pinned_ = target;
}

void ItemPopup::Update() {
  ui::RectTransform* self = rectTransform();
  if (!self) return;
  const Vec2 screen = Devices::screenSize();
  ui::RectTransform* parent = self->ParentRect();
  ui::Canvas* canvas = ParentCanvas();
  // The parent's box in canvas units and in screen pixels (screen-space canvas, no camera).
  Rect box{0, 0, ui::Canvas::kReferenceSize.x, ui::Canvas::kReferenceSize.y};
  Rect pixels = box;
  if (parent) {
    box = parent->CanvasRect(screen);
    pixels = parent->ScreenRect(screen);
  } else if (canvas) {
    box = canvas->ReferenceRect(screen);
    const float s = canvas->ScaleFactor(screen);
    pixels = {box.x * s, box.y * s, box.w * s, box.h * s};
  }
  // An empty box has no room to place anything, and its width is a divisor below.
  if (box.w <= 0 || box.h <= 0) return;

  if (ui::RectTransform* target = pinned_.get()) {
    Rect r = target->CanvasRect(screen);
    // The point is the middle of the card's top edge, moved into the parent's box.
    PlaceAt({r.x + r.w / 2 - box.x, r.y - box.y}, true);
    return;
  }
  // A box 960 units wide drawn over 1920 pixels gives 2, so a pointer 300 pixels in lies at 150
  // units. The horizontal scale serves both axes.
  const float scale = pixels.w / box.w;
  const Vec2 p = PointerPosition();
  PlaceAt({(p.x - pixels.x) / scale, (p.y - pixels.y) / scale}, false);
}

void ItemPopup::PlaceAt(Vec2 local, bool centred) {
  // Update has already checked that this is not null, and a new caller must do the same.
  ui::RectTransform* self = rectTransform();
  const Vec2 screen = Devices::screenSize();
  ui::RectTransform* parent = self->ParentRect();
  Rect box = parent ? parent->CanvasRect(screen)
                    : Rect{0, 0, ui::Canvas::kReferenceSize.x, ui::Canvas::kReferenceSize.y};
  const Vec2 size = self->sizeDelta;
  // Above the point when there is room, else below; to its right unless that leaves the box.
  Vec2 pivot{0, 1};
  // Heights count downwards: at y = 100 a popup 120 high would start at -20, so it hangs below the
  // point instead.
  if (local.y - size.y < 0) pivot.y = 0;
  if (centred) {
    pivot.x = 0.5f;
    // The inner max keeps the upper bound from falling under the lower one when the popup is wider
    // than the box, which std::clamp does not allow.
    local.x = std::clamp(local.x, size.x / 2, std::max(size.x / 2, box.w - size.x / 2));
  } else if (local.x + size.x > box.w) {
    pivot.x = 1;
  }
  self->pivot = pivot;
  const float ax0 = box.w * self->anchorMin.x, ax1 = box.w * self->anchorMax.x;
  const float ay0 = box.h * self->anchorMin.y, ay1 = box.h * self->anchorMax.y;
  // The position is measured from a reference point between the anchors, chosen by the pivot, so
  // the pivot must be final by now. With both x anchors at 0.5 in a box 800 wide, that point is
  // 400, and a local x of 500 becomes 100.
  self->anchoredPosition = {local.x - (ax0 + (ax1 - ax0) * pivot.x),
                            local.y - (ay0 + (ay1 - ay0) * pivot.y)};
}

}  // namespace sw

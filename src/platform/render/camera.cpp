/*
 * Picks the current camera and converts between screen pixels and world units. Both conversions
 * take their centre from viewport() and their scale from pixelsPerUnit(), so they undo each other.
 * Nothing is cached: a new size, aspect or position counts from the next call.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/devices/devices.h"

namespace sw {

Camera* Camera::main() {
  Camera* best = nullptr;
  // Leave fills a gap with the last item, so list order is not joining order and the lowest
  // sequence must be searched for.
  for (Camera* c : RenderList<Camera>::items())
    if (!best || c->render_slot_.sequence() < best->render_slot_.sequence()) best = c;
  return best;
}

void Camera::SetScreenSize(int width, int height) {
  // At least 1, since a stored 0 means the devices' screen.
  screen_w_ = std::max(1, width);
  screen_h_ = std::max(1, height);
}

Vec2 Camera::screenSize() const {
  if (screen_w_ > 0 && screen_h_ > 0)
    return {static_cast<float>(screen_w_), static_cast<float>(screen_h_)};
  const Vec2 s = Devices::screenSize();
  return {std::max(1.0f, s.x), std::max(1.0f, s.y)};
}

Rect Camera::viewport() const {
  const Vec2 size = screenSize();
  float w = size.x, h = size.y;
  float a = aspect > 0.01f ? aspect : 16.0f / 9.0f;
  // A 2000x900 screen at 16:9 gives a view 1600 wide with 200 pixels left over on each side.
  if (w / h > a) {
    float vw = h * a;
    return {(w - vw) * 0.5f, 0, vw, h};
  }
  float vh = w / a;
  return {0, (h - vh) * 0.5f, w, vh};
}

float Camera::pixelsPerUnit() const {
  float size = orthographicSize > 0.001f ? orthographicSize : 0.001f;
  return viewport().h / (2 * size);
}

Rect Camera::worldRect() const {
  Vec2 c = gameObject() ? transform().position().xy() : Vec2{};
  float hh = orthographicSize, hw = orthographicSize * (aspect > 0.01f ? aspect : 16.0f / 9.0f);
  return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

Vec2 Camera::ScreenToWorld(Vec2 s) const {
  Rect v = viewport();
  float ppu = pixelsPerUnit();
  Vec2 c = gameObject() ? transform().position().xy() : Vec2{};
  return {c.x + (s.x - (v.x + v.w * 0.5f)) / ppu, c.y - (s.y - (v.y + v.h * 0.5f)) / ppu};
}

Vec2 Camera::WorldToScreen(Vec2 w) const {
  Rect v = viewport();
  float ppu = pixelsPerUnit();
  Vec2 c = gameObject() ? transform().position().xy() : Vec2{};
  return {v.x + v.w * 0.5f + (w.x - c.x) * ppu, v.y + v.h * 0.5f - (w.y - c.y) * ppu};
}

void Camera::OnEnable() {
  RenderList<Camera>::Join(this, render_slot_);
}
void Camera::OnDisable() {
  RenderList<Camera>::Leave(this, render_slot_);
}
Camera::~Camera() {
  // Returns at once if OnDisable already left; otherwise the list would keep a dangling pointer.
  RenderList<Camera>::Leave(this, render_slot_);
}

}  // namespace sw

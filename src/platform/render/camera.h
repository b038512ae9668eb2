#pragma once
// Camera: the orthographic view of the arena. orthographicSize is half the visible height in
// world units; the view keeps its aspect and letterboxes inside any screen shape.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/render_list.h"

namespace sw {

class Camera : public ComponentT<Camera> {
 public:
  float orthographicSize = 5.0f;
  /// Width over height of the view; other screen shapes get black bars.
  float aspect = 16.0f / 9.0f;
  Color backgroundColor{0.03f, 0.03f, 0.1f, 1};

  /// The first enabled camera of the current scene, or null.
  static Camera* main();

  /// Screen size in pixels the conversions use: the devices' screen, unless a size is set here
  /// (the renderer sets the size it draws into for the length of a frame's drawing, then clears
  /// it, so what the game aims at never depends on whether, or into what, a frame was drawn).
  void SetScreenSize(int width, int height);
  void ClearScreenSize() { screen_w_ = screen_h_ = 0; }
  Vec2 screenSize() const;
  /// The part of the screen the world is drawn into (pixels, top left origin).
  Rect viewport() const;
  /// Screen pixels per world unit.
  float pixelsPerUnit() const;
  /// Visible world rectangle (x, y of the lower left corner).
  Rect worldRect() const;

  /// A screen pixel (origin top left, y down) to the arena plane.
  Vec2 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec2 world) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  friend class RenderList<Camera>;
  RenderList<Camera>::Slot render_slot_;
  int screen_w_ = 0, screen_h_ = 0;  // 0: the devices' screen
};

}  // namespace sw

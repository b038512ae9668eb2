#pragma once
// SdlPainter: the interface's screen-space drawing over an SDL_Renderer.
#include <SDL.h>

#include <vector>

#include "platform/render/painter.h"
#include "platform/sdl/sdl_sprites.h"
#include "platform/sdl/sdl_text.h"

namespace sw {

class SdlPainter : public Painter {
 public:
  SdlPainter(SDL_Renderer* renderer, SdlSprites* sprites, SdlText* text)
      : renderer_(renderer), sprites_(sprites), text_(text) {}

  /// Size of the drawing area; the video sets it each frame.
  void SetSize(int w, int h) {
    w_ = w;
    h_ = h;
  }
  int width() const override { return w_; }
  int height() const override { return h_; }
  void FillRect(Rect r, Color c) override;
  void StrokeRect(Rect r, Color c, float thickness) override;
  void Line(Vec2 a, Vec2 b, Color c, float thickness) override;
  void Sprite(std::string_view sprite, Rect r, Color tint, float angle_deg = 0) override;
  void Text(std::string_view utf8, Rect box, const TextStyle& style) override;
  Vec2 MeasureText(std::string_view utf8, const TextStyle& style) override;
  void PushClip(Rect r) override;
  void PopClip() override;
  /// Drops clips left pushed by a faulty caller, so one frame's mistake does not leak.
  void ResetClip();

 private:
  SDL_Renderer* renderer_;
  SdlSprites* sprites_;
  SdlText* text_;
  int w_ = 1920, h_ = 1080;
  std::vector<SDL_Rect> clips_;
};

/// Colour components 0..1 to bytes.
inline Uint8 ColorByte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace sw

#pragma once
// Painter: screen-space drawing in pixels (origin top left, y down) for the interface toolkit
// and overlays. The SDL backend implements it over an SDL_Renderer; tests may record calls.
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace sw {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 32;  // pixel height at the current screen scale
  Color color = Color::White();
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Middle;
  bool bold = false;
  /// A font face by name ("sans" when empty, "serif", "mono"...; see font_faces.h). A view:
  /// the string it names must outlive the call.
  std::string_view font;
  bool wrap = false;
  /// Dark outline drawn under the text so it reads over any background.
  bool outline = false;
};

class Painter {
 public:
  virtual ~Painter() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void FillRect(Rect r, Color c) = 0;
  virtual void StrokeRect(Rect r, Color c, float thickness) = 0;
  virtual void Line(Vec2 a, Vec2 b, Color c, float thickness) = 0;
  /// A sprite of the sprite bank stretched over r, tinted, rotated about its centre.
  virtual void Sprite(std::string_view sprite, Rect r, Color tint, float angle_deg = 0) = 0;
  /// UTF-8 text laid out in the box.
  virtual void Text(std::string_view utf8, Rect box, const TextStyle& style) = 0;
  /// Size in pixels the text would take on one line.
  virtual Vec2 MeasureText(std::string_view utf8, const TextStyle& style) = 0;
  virtual void PushClip(Rect r) = 0;
  virtual void PopClip() = 0;
};

}  // namespace sw

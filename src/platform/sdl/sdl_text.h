#pragma once
// SdlText: UTF-8 text through SDL2_ttf with the DejaVu fonts. Words are rendered whole into a
// cache of textures evicted least-recently-used; numbers, which change all the time (damage
// numbers, counts, timers), are laid out from glyphs kept in atlas pages, so a new number makes
// no texture and a screenful of them draws from one. Text is rendered white (with a black rim
// when outlined) and tinted when drawn, so one picture serves every colour.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace sw {

class SdlText {
 public:
  struct Entry {
    std::string key;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };

  explicit SdlText(size_t capacity = 1024) : capacity_(capacity) {}
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  /// Finds the fonts and binds the renderer; false (logged) when no font can be opened.
  bool Open(SDL_Renderer* renderer);
  void Close();
  bool ready() const { return !paths_.empty() && !paths_[0].empty(); }

  // `font` names a DejaVu face ("sans", the default when empty, "sans-bold", "serif",
  // "serif-bold", "mono", "mono-bold", "sans-condensed"...); bold picks the face's bold. An
  // unknown or missing face falls back to the default, with one warning.
  /// The texture of the text at a pixel size; null for empty text or without fonts.
  /// wrap_width > 0 wraps lines at that many pixels.
  const Entry* Get(std::string_view utf8, int px, bool bold, bool outline, int wrap_width = 0,
                   std::string_view font = {});
  /// Size of the text on one line.
  Vec2 Measure(std::string_view utf8, int px, bool bold, std::string_view font = {});
  /// Renders the text into a new surface the caller frees (tests use it without a renderer).
  SDL_Surface* RenderSurface(std::string_view utf8, int px, bool bold, bool outline,
                             int wrap_width = 0, std::string_view font = {});

  /// A line of glyphs: where each comes from in its page and where it goes from the line's top
  /// left.
  struct Run {
    struct Piece {
      SDL_Texture* page;
      SDL_Rect from;
      int x;
    };
    std::vector<Piece> pieces;
    int w = 0, h = 0;
  };
  /// Numbers (digits and the signs that go with them, on one line) as glyphs of the atlas; null
  /// for any other text, which Get renders whole.
  const Run* Glyphs(std::string_view utf8, int px, bool bold, bool outline,
                    std::string_view font = {});
  /// Text Glyphs lays out.
  static bool IsNumberText(std::string_view utf8);

  size_t cachedCount() const { return lru_.size(); }
  int glyphPageCount() const { return static_cast<int>(glyph_pages_.size()); }
  /// The font file of a face: SPELLWAVE_FONT if set, else the DejaVu file found on the system;
  /// empty when there is none.
  static std::string FindFont(std::string_view font = "sans");

 private:
  struct Face {
    int file = 0;             // index of the face whose file is opened
    bool synth_bold = false;  // bold drawn by the font engine: the face has no bold file
  };
  Face FaceFor(std::string_view font, bool bold);
  const std::string& PathOf(int face);
  TTF_Font* Font(int px, Face face, int outline);

  SDL_Renderer* renderer_ = nullptr;
  std::vector<std::string> paths_;  // per face of the table, once looked up; empty: missing
  std::vector<bool> looked_up_;
  std::vector<std::string> warned_;  // unknown face names already reported
  std::map<int, TTF_Font*> fonts_;   // key: ((px * 64 + file) * 2 + synth_bold) * 4 + outline
  size_t capacity_;
  std::list<Entry> lru_;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::string scratch_key_;

  struct Glyph {
    int page = -1;  // -1: not drawable
    SDL_Rect from{};
    int offset = 0;   // of the picture from the pen
    int advance = 0;  // of the pen
  };
  const Glyph* GlyphOf(char c, int px, Face face, bool outline);
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<SDL_Texture*> glyph_pages_;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
  Run run_;
};

}  // namespace sw

#pragma once
// SdlText: UTF-8 text through SDL2_ttf with the DejaVu fonts, and a cache of rendered text
// textures evicted least-recently-used, so hundreds of damage numbers cost one lookup each.
// Text is rendered white (with a black rim when outlined) and tinted when drawn, so one texture
// serves every colour of the same words.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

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
  bool ready() const { return !regular_path_.empty(); }

  /// The texture of the text at a pixel size; null for empty text or without fonts.
  /// wrap_width > 0 wraps lines at that many pixels.
  const Entry* Get(std::string_view utf8, int px, bool bold, bool outline, int wrap_width = 0);
  /// Size of the text on one line.
  Vec2 Measure(std::string_view utf8, int px, bool bold);
  /// Renders the text into a new surface the caller frees (tests use it without a renderer).
  SDL_Surface* RenderSurface(std::string_view utf8, int px, bool bold, bool outline,
                             int wrap_width = 0);

  size_t cachedCount() const { return lru_.size(); }
  /// The font file used: SPELLWAVE_FONT if set, else the DejaVu fonts found on the system.
  static std::string FindFont(bool bold);

 private:
  TTF_Font* Font(int px, bool bold, int outline);

  SDL_Renderer* renderer_ = nullptr;
  std::string regular_path_, bold_path_;
  bool synth_bold_ = false;
  std::map<int, TTF_Font*> fonts_;  // key: px * 16 + bold * 8 + outline
  size_t capacity_;
  std::list<Entry> lru_;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::string scratch_key_;
};

}  // namespace sw

/*
 * Turns UTF-8 text into pictures along one chain: a font name and boldness become a face index,
 * the index a file path, and path and pixel size an open font kept until Close. Get caches one
 * texture for a whole string, while Glyphs builds a number from single characters packed into
 * shared atlas pages. Open must find the default font first: without it the drawing and measuring
 * calls return null or a zero size. The caches, the atlas position and the last run are shared
 * between calls without a lock, so calls on one object must not overlap.
 */
#include "platform/sdl/sdl_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/log/log.h"
#include "platform/render/font_faces.h"

namespace sw {

namespace {

// The error_code overload makes a path that cannot be examined count as missing instead of
// throwing.
bool Exists(const std::string& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// Asks fontconfig for the family; empty when fc-match is missing or finds nothing.
std::string FcMatch(const char* pattern) {
  // The format has no newline, so the output is the bare path. The pattern stands between single
  // quotes for the shell and must hold none itself.
  std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return {};
  char buf[1024];
  std::string out;
  while (size_t n = fread(buf, 1, sizeof buf, f)) out.append(buf, n);
  pclose(f);
  return out;
}

// Rim width in pixels, both the font's outline and the shift of the fill inside the rim, so the
// two always agree. Font's key has room for 0 to 3 only.
constexpr int kOutline = 2;

}  // namespace

// The environment's font is tried before the name is looked at, so when it is set and exists every
// face gets that one file.
std::string SdlText::FindFont(std::string_view font) {
  if (const char* env = std::getenv("SPELLWAVE_FONT"); env && *env) {
    if (Exists(env)) return env;
    Log::Warning(std::string("Text: SPELLWAVE_FONT names no readable file: ") + env);
  }
  int i = FontFaceIndex(font);
  if (i < 0) return {};
  const FontFace& f = FontFaces()[static_cast<size_t>(i)];
  std::string std_path = "/usr/share/fonts/truetype/dejavu/" + std::string(f.file);
  if (Exists(std_path)) return std_path;
  // Fontconfig answers with its nearest face; only the very file counts.
  std::string fc = FcMatch(std::string(f.pattern).c_str());
  if (Exists(fc) && std::filesystem::path(fc).filename() == f.file) return fc;
  return {};
}

// Looks a face up at first use. The flag is kept apart from the path because an empty path is also
// an answer: a missing face is not searched for again, which could start fc-match each time. Open
// must have sized both vectors.
const std::string& SdlText::PathOf(int face) {
  if (!looked_up_[static_cast<size_t>(face)]) {
    looked_up_[static_cast<size_t>(face)] = true;
    paths_[static_cast<size_t>(face)] = FindFont(FontFaces()[static_cast<size_t>(face)].name);
  }
  return paths_[static_cast<size_t>(face)];
}

// Settles name and boldness into a file that exists. Bold "serif" gives the index of its bold face
// when that file is found, else serif itself with synth_bold set. Each bold name in the table must
// be a face of the table too, as its index is used unchecked.
SdlText::Face SdlText::FaceFor(std::string_view font, bool bold) {
  auto faces = FontFaces();
  int i = font.empty() ? 0 : FontFaceIndex(font);
  if (i < 0) {
    if (std::find(warned_.begin(), warned_.end(), font) == warned_.end()) {
      warned_.emplace_back(font);
      Log::Warning("Text: no font face named \"" + std::string(font) + "\"; using sans");
    }
    i = 0;
  }
  const std::string_view name = faces[static_cast<size_t>(i)].name;
  // Face 0 is not tested here: it is the last resort, and callers check ready() first.
  if (i != 0 && PathOf(i).empty()) {
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
      warned_.emplace_back(name);
      Log::Warning("Text: font face \"" + std::string(name) + "\" is not installed; using sans");
    }
    i = 0;
  }
  if (!bold) return {i, false};
  int b = FontFaceIndex(faces[static_cast<size_t>(i)].bold);
  // Without the bold file the font engine emboldens the face itself.
  if (PathOf(b).empty() || PathOf(b) == PathOf(i)) return {i, true};
  return {b, false};
}

SdlText::~SdlText() {
  Close();
}

bool SdlText::Open(SDL_Renderer* renderer) {
  renderer_ = renderer;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("Text: TTF_Init failed: ") + TTF_GetError());
    return false;
  }
  paths_.assign(FontFaces().size(), {});
  looked_up_.assign(FontFaces().size(), false);
  // Looks up the default face at once because ready() reads its path; the other faces wait until
  // they are asked for.
  if (PathOf(0).empty()) {
    Log::Error(
        "Text: no font found (install fonts-dejavu-core or set SPELLWAVE_FONT); text is not drawn");
    return false;
  }
  return true;
}

// Must run while the renderer still lives, since the textures belong to it. Entries and runs
// handed out earlier are invalid afterwards.
void SdlText::Close() {
  for (auto& e : lru_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  lru_.clear();
  index_.clear();
  for (SDL_Texture* t : glyph_pages_) SDL_DestroyTexture(t);
  glyph_pages_.clear();
  // Glyphs hold indices into the page list, so they go together with the pages.
  glyphs_.clear();
  shelf_x_ = shelf_y_ = shelf_h_ = 0;
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
}

TTF_Font* SdlText::Font(int px, Face face, int outline) {
  if (!ready()) return nullptr;
  px = std::clamp(px, 4, 400);
  // For px 20, file 1, no synthetic bold and outline 2 the key is ((20 * 64 + 1) * 2 + 0) * 4 + 2
  // = 10250. Face indices must stay below 64 or they would run into the size.
  int key = ((px * 64 + face.file) * 2 + (face.synth_bold ? 1 : 0)) * 4 + outline;
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(PathOf(face.file).c_str(), px);
  if (!f) {
    Log::Error(std::string("Text: cannot open font: ") + TTF_GetError());
    // The face stays marked as looked up, so from now on FaceFor treats it as missing and falls
    // back.
    paths_[static_cast<size_t>(face.file)].clear();  // the default's loss stops all text
    return nullptr;
  }
  if (face.synth_bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  if (outline) TTF_SetFontOutline(f, outline);
  fonts_[key] = f;
  return f;
}

SDL_Surface* SdlText::RenderSurface(std::string_view utf8, int px, bool bold, bool outline,
                                    int wrap, std::string_view font_name) {
  if (utf8.empty() || !ready()) return nullptr;
  Face face = FaceFor(font_name, bold);
  TTF_Font* font = Font(px, face, 0);
  if (!font) return nullptr;
  std::string s(utf8);
  SDL_Color white{255, 255, 255, 255}, black{0, 0, 0, 255};
  auto render = [&](TTF_Font* f, SDL_Color c) {
    return wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), c, static_cast<Uint32>(wrap))
                    : TTF_RenderUTF8_Blended(f, s.c_str(), c);
  };
  SDL_Surface* fill = render(font, white);
  if (!fill || !outline) return fill;
  TTF_Font* rim_font = Font(px, face, kOutline);
  SDL_Surface* rim = rim_font ? render(rim_font, black) : nullptr;
  // A failed rim costs only the outline: the plain fill is returned.
  if (!rim) return fill;
  // The outlined font's picture is larger by the rim on each side, so the fill goes 2 pixels right
  // and down to sit in its middle.
  SDL_Rect at{kOutline, kOutline, fill->w, fill->h};
  SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(fill, nullptr, rim, &at);
  SDL_FreeSurface(fill);
  return rim;
}

// The entry belongs to the cache: a later Get may evict it, so it should not be kept.
const SdlText::Entry* SdlText::Get(std::string_view utf8, int px, bool bold, bool outline, int wrap,
                                   std::string_view font) {
  if (utf8.empty() || !ready() || !renderer_) return nullptr;
  Face face = FaceFor(font, bold);
  // The key holds the resolved face, so an empty name and "sans" share an entry. "Fire" at 20
  // pixels, bold and outlined, unwrapped, from file 3 gives "Fire", the separator, then 83/0/6.
  scratch_key_.assign(utf8);
  scratch_key_ += '\x1f';
  scratch_key_ += std::to_string(px * 4 + (bold ? 2 : 0) + (outline ? 1 : 0));
  scratch_key_ += '/';
  scratch_key_ += std::to_string(wrap);
  scratch_key_ += '/';
  scratch_key_ += std::to_string(face.file * 2 + (face.synth_bold ? 1 : 0));
  if (auto it = index_.find(scratch_key_); it != index_.end()) {
    // Splicing moves the node without invalidating iterators, so the index needs no update.
    lru_.splice(lru_.begin(), lru_, it->second);
    return &*it->second;
  }
  SDL_Surface* surf = RenderSurface(utf8, px, bold, outline, wrap, font);
  if (!surf) return nullptr;
  Entry e;
  e.key = scratch_key_;
  e.w = surf->w;
  e.h = surf->h;
  e.texture = SDL_CreateTextureFromSurface(renderer_, surf);
  SDL_FreeSurface(surf);
  if (!e.texture) return nullptr;
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  lru_.push_front(std::move(e));
  index_[lru_.front().key] = lru_.begin();
  // The new entry is at the front and the oldest goes first; a capacity of at least 1 keeps the
  // new one alive. The index entry is erased before the node, whose key it needs.
  while (lru_.size() > capacity_) {
    Entry& old = lru_.back();
    if (old.texture) SDL_DestroyTexture(old.texture);
    index_.erase(old.key);
    lru_.pop_back();
  }
  return &lru_.front();
}

// Accepts "12:05" or "x3" but not "12k". The accepted characters are all single bytes, which lets
// Glyphs walk the text byte by byte.
bool SdlText::IsNumberText(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > 32) return false;
  for (char c : utf8)
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '/' || c == '.' || c == ',' ||
          c == ':' || c == '%' || c == 'x' || c == ' '))
      return false;
  return true;
}

const SdlText::Glyph* SdlText::GlyphOf(char c, int px, Face face, bool outline) {
  constexpr int kPage = 1024;
  px = std::clamp(px, 4, 400);
  // The character fills the low 8 bits. An outlined '5' (53) at 20 pixels from file 1 gives 5125 *
  // 256 + 53 = 1312053.
  const uint64_t key = ((((static_cast<uint64_t>(px) * 64 + static_cast<uint64_t>(face.file)) * 2 +
                          (face.synth_bold ? 1 : 0)) *
                             2 +
                         (outline ? 1 : 0))
                        << 8) |
                       static_cast<unsigned char>(c);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  // Stored before anything can fail, so a glyph that cannot be made stays at page -1 and is not
  // tried again until Close. References into the map survive its growth.
  Glyph& g = glyphs_[key];
  TTF_Font* font = Font(px, face, 0);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (!font || TTF_GlyphMetrics32(font, static_cast<unsigned char>(c), &minx, &maxx, &miny, &maxy,
                                  &advance) != 0)
    return &g;
  g.advance = advance;
  // A glyph is the one-letter word, rim and all, as the whole-word renderer makes it; a glyph
  // that starts left of its pen is shifted so by the renderer, and back here.
  g.offset = std::min(0, minx);
  // A space only moves the pen and takes no room in the atlas.
  if (c == ' ') return &g;
  const char word[2] = {c, 0};
  SDL_Surface* surf = nullptr;
  {
    // RenderSurface picks the face by name and boldness; the face is fixed here already.
    TTF_Font* fill = font;
    SDL_Color white{255, 255, 255, 255}, black{0, 0, 0, 255};
    surf = TTF_RenderUTF8_Blended(fill, word, white);
    if (surf && outline) {
      TTF_Font* rim_font = Font(px, face, kOutline);
      SDL_Surface* rim = rim_font ? TTF_RenderUTF8_Blended(rim_font, word, black) : nullptr;
      if (rim) {
        SDL_Rect at{kOutline, kOutline, surf->w, surf->h};
        SDL_SetSurfaceBlendMode(surf, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(surf, nullptr, rim, &at);
        SDL_FreeSurface(surf);
        surf = rim;
      }
    }
  }
  if (!surf) return &g;
  // The 2 is an empty pixel on each side. A glyph too big for a page keeps its advance but has no
  // picture.
  if (surf->w + 2 > kPage || surf->h + 2 > kPage) {
    SDL_FreeSurface(surf);
    return &g;
  }
  // Glyphs fill a page in rows. At shelf_x_ 1000 a glyph 30 wide needs 1032 of 1024, so a new row
  // starts below the tallest glyph of this one.
  if (shelf_x_ + surf->w + 2 > kPage) {
    shelf_x_ = 0;
    shelf_y_ += shelf_h_;
    shelf_h_ = 0;
  }
  // Only the last page is ever filled; room left on earlier pages stays unused.
  if (glyph_pages_.empty() || shelf_y_ + surf->h + 2 > kPage) {
    SDL_Texture* page = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, kPage, kPage);
    if (!page) {
      SDL_FreeSurface(surf);
      return &g;
    }
    // Clear, so the filtering at a glyph's edge reads nothing of its neighbours.
    std::vector<uint32_t> clear(static_cast<size_t>(kPage) * kPage, 0);
    SDL_UpdateTexture(page, nullptr, clear.data(), kPage * 4);
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    glyph_pages_.push_back(page);
    shelf_x_ = shelf_y_ = shelf_h_ = 0;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surf);
  if (!argb) return &g;
  SDL_Rect at{shelf_x_ + 1, shelf_y_ + 1, argb->w, argb->h};
  // The page is set only once the pixels have arrived, so a failed upload leaves the glyph
  // undrawable.
  if (SDL_UpdateTexture(glyph_pages_.back(), &at, argb->pixels, argb->pitch) == 0) {
    g.page = static_cast<int>(glyph_pages_.size()) - 1;
    g.from = at;
  }
  shelf_x_ += argb->w + 2;
  shelf_h_ = std::max(shelf_h_, argb->h + 2);
  SDL_FreeSurface(argb);
  return &g;
}

// The result is one shared run, overwritten by the next call, so it must be used before then.
const SdlText::Run* SdlText::Glyphs(std::string_view utf8, int px, bool bold, bool outline,
                                    std::string_view font_name) {
  if (!IsNumberText(utf8) || !ready() || !renderer_) return nullptr;
  Face face = FaceFor(font_name, bold);
  TTF_Font* font = Font(px, face, 0);
  if (!font) return nullptr;
  run_.pieces.clear();
  int pen = 0;
  char last = 0;
  for (char c : utf8) {
    // Kerning is added between neighbours, before the glyph is placed, so the spacing follows the
    // font's pairs.
    if (last)
      pen += TTF_GetFontKerningSizeGlyphs32(font, static_cast<unsigned char>(last),
                                            static_cast<unsigned char>(c));
    const Glyph* g = GlyphOf(c, px, face, outline);
    if (g->page >= 0)
      run_.pieces.push_back({glyph_pages_[static_cast<size_t>(g->page)], g->from, pen + g->offset});
    pen += g->advance;
    last = c;
  }
  // The line is as large as the whole word would be.
  std::string s(utf8);
  // The outlined font's size includes the rim, as the picture from Get does.
  TTF_Font* sizing = outline ? Font(px, face, kOutline) : font;
  if (!sizing || TTF_SizeUTF8(sizing, s.c_str(), &run_.w, &run_.h) != 0) return nullptr;
  return &run_;
}

// Measures without the rim, so outlined text is larger than this. Empty text has no width but a
// line's height.
Vec2 SdlText::Measure(std::string_view utf8, int px, bool bold, std::string_view font_name) {
  if (!ready()) return {};
  TTF_Font* font = Font(px, FaceFor(font_name, bold), 0);
  if (!font || utf8.empty()) return {0, font ? static_cast<float>(TTF_FontHeight(font)) : 0.0f};
  std::string s(utf8);
  int w = 0, h = 0;
  TTF_SizeUTF8(font, s.c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace sw

/*
 * Turns words into cached textures: a face name is resolved to a font file, the file is opened at
 * the needed size, the words are rendered to a surface, and the surface becomes a texture. Open
 * must come first, as it sets up the face tables and looks up the default face, whose path decides
 * whether anything can be drawn. Font paths, open fonts and textures are each kept after first
 * use. The renderer must outlive the textures, so Close has to run before it is destroyed.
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

bool Exists(const std::string& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// Asks fontconfig for the family; empty when fc-match is missing or finds nothing.
std::string FcMatch(const char* pattern) {
  std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return {};
  char buf[1024];
  std::string out;
  while (size_t n = fread(buf, 1, sizeof buf, f)) out.append(buf, n);
  pclose(f);
  return out;
}

// Rim width in pixels; it must stay below 4 to fit the last two bits of the key in Font().
constexpr int kOutline = 2;

}  // namespace

std::string SdlText::FindFont(std::string_view font) {
  // The variable overrides every face, so all of them then share one file and a requested bold is
  // synthesised.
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

const std::string& SdlText::PathOf(int face) {
  if (!looked_up_[static_cast<size_t>(face)]) {
    // Marked even when nothing is found, so a missing face costs one search and not one per call.
    looked_up_[static_cast<size_t>(face)] = true;
    paths_[static_cast<size_t>(face)] = FindFont(FontFaces()[static_cast<size_t>(face)].name);
  }
  return paths_[static_cast<size_t>(face)];
}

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
  // Reopening forgets earlier misses, so faces are searched for again.
  paths_.assign(FontFaces().size(), {});
  looked_up_.assign(FontFaces().size(), false);
  if (PathOf(0).empty()) {
    Log::Error(
        "Text: no font found (install fonts-dejavu-core or set SPELLWAVE_FONT); text is not drawn");
    return false;
  }
  return true;
}

void SdlText::Close() {
  for (auto& e : lru_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  lru_.clear();
  index_.clear();
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
}

TTF_Font* SdlText::Font(int px, Face face, int outline) {
  if (!ready()) return nullptr;
  px = std::clamp(px, 4, 400);
  // Outline takes 0..3, the bold flag one bit, the face 0..63: size 20, face 1, no synthetic bold,
  // outline 2 gives ((1280 + 1) * 2 + 0) * 4 + 2 = 10250.
  int key = ((px * 64 + face.file) * 2 + (face.synth_bold ? 1 : 0)) * 4 + outline;
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(PathOf(face.file).c_str(), px);
  if (!f) {
    Log::Error(std::string("Text: cannot open font: ") + TTF_GetError());
    paths_[static_cast<size_t>(face.file)].clear();  // the default's loss stops all text
    return nullptr;
  }
  // Style and outline are state of the font object, hence a separate one per combination.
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
  if (!rim) return fill;
  // An outlined render grows by the rim on every side, so the fill sits kOutline in from the
  // corner: a 40x16 fill centres on a 44x20 rim.
  SDL_Rect at{kOutline, kOutline, fill->w, fill->h};
  SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(fill, nullptr, rim, &at);
  SDL_FreeSurface(fill);
  return rim;
}

// The entry stays owned by the cache and its pointer holds only until eviction or Close, so use it
// at once.
const SdlText::Entry* SdlText::Get(std::string_view utf8, int px, bool bold, bool outline, int wrap,
                                   std::string_view font) {
  if (utf8.empty() || !ready() || !renderer_) return nullptr;
  Face face = FaceFor(font, bold);
  // A member string, so a cache hit needs no new buffer once it has grown.
  scratch_key_.assign(utf8);
  scratch_key_ += '\x1f';
  scratch_key_ += std::to_string(px * 4 + (bold ? 2 : 0) + (outline ? 1 : 0));
  scratch_key_ += '/';
  scratch_key_ += std::to_string(wrap);
  scratch_key_ += '/';
  // The resolved face, not the name, so names that fall back to sans share its textures.
  scratch_key_ += std::to_string(face.file * 2 + (face.synth_bold ? 1 : 0));
  if (auto it = index_.find(scratch_key_); it != index_.end()) {
    // Moving the node to the front keeps the iterators in index_ valid.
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
  while (lru_.size() > capacity_) {
    Entry& old = lru_.back();
    if (old.texture) SDL_DestroyTexture(old.texture);
    // The key lives in the entry, so the index is cleared before the entry is popped.
    index_.erase(old.key);
    lru_.pop_back();
  }
  return &lru_.front();
}

Vec2 SdlText::Measure(std::string_view utf8, int px, bool bold, std::string_view font_name) {
  if (!ready()) return {};
  TTF_Font* font = Font(px, FaceFor(font_name, bold), 0);
  // Empty text reports the font's height at zero width; without a font both are zero.
  if (!font || utf8.empty()) return {0, font ? static_cast<float>(TTF_FontHeight(font)) : 0.0f};
  std::string s(utf8);
  int w = 0, h = 0;
  TTF_SizeUTF8(font, s.c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace sw

#include "platform/sdl/sdl_text.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/log/log.h"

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

constexpr int kOutline = 2;

}  // namespace

std::string SdlText::FindFont(bool bold) {
  if (const char* env = std::getenv("SPELLWAVE_FONT"); env && *env) {
    if (Exists(env)) return env;
    Log::Warning(std::string("Text: SPELLWAVE_FONT names no readable file: ") + env);
  }
  const char* std_path = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (Exists(std_path)) return std_path;
  std::string fc = FcMatch(bold ? "DejaVu Sans:bold" : "DejaVu Sans");
  if (Exists(fc)) return fc;
  return {};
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
  regular_path_ = FindFont(false);
  bold_path_ = FindFont(true);
  if (regular_path_.empty()) {
    Log::Error(
        "Text: no font found (install fonts-dejavu-core or set SPELLWAVE_FONT); text is not drawn");
    return false;
  }
  synth_bold_ = bold_path_.empty() || bold_path_ == regular_path_;
  if (synth_bold_) bold_path_ = regular_path_;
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

TTF_Font* SdlText::Font(int px, bool bold, int outline) {
  if (!ready()) return nullptr;
  px = std::clamp(px, 4, 400);
  int key = px * 16 + (bold ? 8 : 0) + outline;
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(bold ? bold_path_.c_str() : regular_path_.c_str(), px);
  if (!f) {
    Log::Error(std::string("Text: cannot open font: ") + TTF_GetError());
    regular_path_.clear();
    return nullptr;
  }
  if (bold && synth_bold_) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  if (outline) TTF_SetFontOutline(f, outline);
  fonts_[key] = f;
  return f;
}

SDL_Surface* SdlText::RenderSurface(std::string_view utf8, int px, bool bold, bool outline,
                                    int wrap) {
  if (utf8.empty()) return nullptr;
  TTF_Font* font = Font(px, bold, 0);
  if (!font) return nullptr;
  std::string s(utf8);
  SDL_Color white{255, 255, 255, 255}, black{0, 0, 0, 255};
  auto render = [&](TTF_Font* f, SDL_Color c) {
    return wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), c, static_cast<Uint32>(wrap))
                    : TTF_RenderUTF8_Blended(f, s.c_str(), c);
  };
  SDL_Surface* fill = render(font, white);
  if (!fill || !outline) return fill;
  TTF_Font* rim_font = Font(px, bold, kOutline);
  SDL_Surface* rim = rim_font ? render(rim_font, black) : nullptr;
  if (!rim) return fill;
  SDL_Rect at{kOutline, kOutline, fill->w, fill->h};
  SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(fill, nullptr, rim, &at);
  SDL_FreeSurface(fill);
  return rim;
}

const SdlText::Entry* SdlText::Get(std::string_view utf8, int px, bool bold, bool outline,
                                   int wrap) {
  if (utf8.empty() || !ready() || !renderer_) return nullptr;
  scratch_key_.assign(utf8);
  scratch_key_ += '\x1f';
  scratch_key_ += std::to_string(px * 4 + (bold ? 2 : 0) + (outline ? 1 : 0));
  scratch_key_ += '/';
  scratch_key_ += std::to_string(wrap);
  if (auto it = index_.find(scratch_key_); it != index_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    return &*it->second;
  }
  SDL_Surface* surf = RenderSurface(utf8, px, bold, outline, wrap);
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
    index_.erase(old.key);
    lru_.pop_back();
  }
  return &lru_.front();
}

Vec2 SdlText::Measure(std::string_view utf8, int px, bool bold) {
  TTF_Font* font = Font(px, bold, 0);
  if (!font || utf8.empty()) return {0, font ? static_cast<float>(TTF_FontHeight(font)) : 0.0f};
  std::string s(utf8);
  int w = 0, h = 0;
  TTF_SizeUTF8(font, s.c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace sw

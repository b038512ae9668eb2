// The SDL side of Video: window or offscreen surface, renderer, uploads, frame and screenshots.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/render/camera.h"
#include "platform/render/cursor.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_cursor.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/sdl_png.h"
#include "platform/sdl/sdl_sprites.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_world_renderer.h"
#include "platform/sdl/video.h"
#include "platform/tasks/worker_pool.h"

namespace sw {

namespace {
// The Video opened last; Close clears it only when it is still this one.
Video* g_active = nullptr;
}

struct Video::Impl {
  VideoSettings settings;
  SDL_Window* window = nullptr;
  SDL_Surface* target = nullptr;  // headless drawing surface
  SDL_Renderer* renderer = nullptr;
  bool video_subsystem = false;
  SpriteBank bank;
  SdlSprites sprites;
  SdlText text;
  std::unique_ptr<SdlPainter> painter;
  SdlWorldRenderer world;
  Camera fallback_camera;  // used when the scene has none, so the world still draws
  struct Overlay {
    int id;
    std::function<void(Painter&)> draw;
  };
  std::vector<Overlay> overlays;
  int next_overlay = 1;
  Engine* engine = nullptr;
  int hook = 0;
  long frames = 0;
  bool last_drawn = false;
  bool shot_taken = false;
  bool shot_written = false;
  long dir_failures = 0;
  bool fullscreen = false;
  // The size last asked for, before any fitting to the desktop.
  int asked_width = 0, asked_height = 0;
  // Real output size in pixels; a resize can make it differ from the settings.
  int out_w = 0, out_h = 0;

  void UpdateOutputSize() {
    int w = 0, h = 0;
    if (target) {
      w = target->w;
      h = target->h;
    } else if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
      w = settings.width;
      h = settings.height;
    }
    if (w != out_w || h != out_h) {
      out_w = w;
      out_h = h;
      // The window's size is the screen the game sees; an offscreen surface's only as it opens
      // (a replay's screen then follows the recording, whatever a screenshot draws into).
      Vec2 known = Devices::screenSize();
      if (!target && (static_cast<int>(known.x) != w || static_cast<int>(known.y) != h))
        Devices::SetScreenSize(w, h);
    }
  }

  void Draw(const Scene* scene) {
    UpdateOutputSize();
    painter->SetSize(out_w, out_h);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    Camera* cam = Camera::main();
    if (cam && (!cam->gameObject() || cam->gameObject()->scene() != scene)) cam = nullptr;
    Camera& c = cam ? *cam : fallback_camera;
    c.SetScreenSize(out_w, out_h);
    Rect vp = c.viewport();
    SDL_Rect clip{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.w + 0.5f),
                  static_cast<int>(vp.h + 0.5f)};
    SDL_RenderSetClipRect(renderer, &clip);
    Color bg = c.backgroundColor;
    SDL_SetRenderDrawColor(renderer, ColorByte(bg.r), ColorByte(bg.g), ColorByte(bg.b), 255);
    SDL_RenderFillRect(renderer, &clip);
    if (scene) world.Draw(renderer, scene, c, sprites, text);
    painter->ResetClip();
    for (size_t i = 0; i < overlays.size(); ++i) overlays[i].draw(*painter);
    painter->ResetClip();
    c.ClearScreenSize();
  }

  // Writes what the screen shows: JPEG for a .jpg or .jpeg file, PNG otherwise. Logs why not,
  // unless `quiet`.
  bool WritePng(const std::string& path, bool quiet = false) {
    SDL_Surface* shot = nullptr;
    bool owned = false;
    if (target) {
      SDL_RenderFlush(renderer);
      shot = target;
    } else {
      shot = SDL_CreateRGBSurfaceWithFormat(0, out_w, out_h, 32, SDL_PIXELFORMAT_ARGB8888);
      owned = true;
      if (shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                       shot->pitch) != 0) {
        Log::Error(std::string("Screenshot: cannot read the screen: ") + SDL_GetError());
        SDL_FreeSurface(shot);
        return false;
      }
    }
    if (!shot) return false;
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    // Made in memory and handed to the file layer: a file is replaced whole, a pipe or a device
    // takes the picture in place.
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr int kJpegQuality = 92;
    std::string bytes, why;
    const bool encoded =
        EncodeImage(shot, ext == ".jpg" || ext == ".jpeg" ? kJpegQuality : 0, bytes, why);
    if (owned) SDL_FreeSurface(shot);
    if (!encoded) why = "cannot write " + path + ": " + why;
    if (!encoded || !files::WriteFileAtomic(path, bytes, &why)) {
      if (!quiet) Log::Error("Screenshot: " + why);
      return false;
    }
    return true;
  }

  /// Whether the frame about to end will be written to a file.
  bool ScreenshotDue() const {
    const VideoSettings& s = settings;
    long next = frames + 1;
    return (!s.screenshot_file.empty() && !shot_taken &&
            next >= std::max(1L, s.screenshot_at_frame)) ||
           (!s.screenshot_dir.empty() && s.screenshot_every > 0 && next % s.screenshot_every == 0);
  }

  void AfterFrame() {
    ++frames;
    const VideoSettings& s = settings;
    if (!s.screenshot_file.empty() && !shot_taken &&
        frames >= std::max(1L, s.screenshot_at_frame)) {
      shot_written = WritePng(s.screenshot_file);
      if (shot_written) Log::Info("Screenshot: " + s.screenshot_file);
      // Set on failure too: the single screenshot is tried once, and shot_written holds the
      // outcome.
      shot_taken = true;
    }
    if (!s.screenshot_dir.empty() && s.screenshot_every > 0 && frames % s.screenshot_every == 0) {
      char name[32];
      // Every 30 frames gives frame_000030.png, frame_000060.png; the padding keeps them in order
      // when sorted by name.
      std::snprintf(name, sizeof name, "frame_%06ld.png", frames);
      // A folder that takes one frame's file takes none of the others: the first failure
      // says why, the count says how many.
      if (!WritePng((std::filesystem::path(s.screenshot_dir) / name).string(), dir_failures > 0))
        ++dir_failures;
    }
    if (window && Devices::GetKeyDown("f12")) {
      auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
      char name[64];
      std::tm tm{};
      localtime_r(&now, &tm);
      // The frame count added to the name keeps two shots within one second apart.
      std::strftime(name, sizeof name, "screenshot_%Y%m%d_%H%M%S", &tm);
      std::string path =
          (files::DataFolder() / (std::string(name) + "_" + std::to_string(frames) + ".png"))
              .string();
      if (WritePng(path)) Log::Info("Screenshot: " + path);
    }
  }
};

Video::Video() : impl_(std::make_unique<Impl>()) {}
Video::~Video() {
  Close();
}

bool Video::Open(const VideoSettings& s) {
  Close();
  Impl& m = *impl_;
  m.settings = s;
  m.settings.width = std::max(s.width, 16);
  m.settings.height = std::max(s.height, 16);
  m.asked_width = m.settings.width;
  m.asked_height = m.settings.height;
  m.frames = 0;
  m.shot_taken = false;
  m.shot_written = false;
  m.dir_failures = 0;
  if (!s.headless) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("Video: cannot start the display: ") + SDL_GetError());
      return false;
    }
    m.video_subsystem = true;
    SDL_Rect usable;
    if (!s.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        (m.settings.width > usable.w || m.settings.height > usable.h)) {
      // A window larger than the desktop would hide its own edges: take the largest size of
      // the resolution table that fits, else the desktop's size at the same shape.
      bool fitted = false;
      for (const auto& r : kResolutions) {
        if (r[0] <= usable.w && r[1] <= usable.h) {
          m.settings.width = r[0];
          m.settings.height = r[1];
          fitted = true;
          break;
        }
      }
      if (!fitted) {
        float k = std::min(usable.w / static_cast<float>(m.settings.width),
                           usable.h / static_cast<float>(m.settings.height));
        m.settings.width = std::max(16, static_cast<int>(m.settings.width * k));
        m.settings.height = std::max(16, static_cast<int>(m.settings.height * k));
      }
    }
#ifdef __EMSCRIPTEN__
    // The browser's canvas is the window: the page sizes it to the browser's window and goes
    // full screen itself; the game draws at the screen's own pixels.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#else
    Uint32 flags = SDL_WINDOW_RESIZABLE | (s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#endif
    m.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m.settings.width, m.settings.height, flags);
    if (!m.window) {
      Log::Error(std::string("Video: cannot open a window: ") + SDL_GetError());
      Close();
      return false;
    }
    m.fullscreen = s.fullscreen;
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (s.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    m.renderer = SDL_CreateRenderer(m.window, -1, rflags);
    if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  } else {
    m.target = SDL_CreateRGBSurfaceWithFormat(0, m.settings.width, m.settings.height, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (m.target) m.renderer = SDL_CreateSoftwareRenderer(m.target);
    // The surface is the screen the game starts on; drawing into it later changes nothing.
    if (m.target) Devices::SetScreenSize(m.settings.width, m.settings.height);
  }
  if (!m.renderer) {
    Log::Error(std::string("Video: cannot create a renderer: ") + SDL_GetError());
    Close();
    return false;
  }
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
  // In a window the workers draw the art meanwhile; each sprite is uploaded when it is first
  // drawn. Headless, a picture is drawn only when a frame that is kept (a screenshot) shows it.
  m.bank.Generate(s.headless ? nullptr : &WorkerPool::Shared());
  m.sprites.Bind(m.renderer, m.bank);
  m.text.Open(m.renderer);  // without fonts the game runs, silent of text (logged)
  m.painter = std::make_unique<SdlPainter>(m.renderer, &m.sprites, &m.text);
  m.UpdateOutputSize();
  g_active = this;
  SpriteBank::SetActive(&m.bank);
  if (m.window) Cursor::SetHook(SetSdlCursor);
  return true;
}

// Order matters: the hook goes first so no frame runs on a closing video, then the textures while
// their renderer lives, then the renderer, and after it the surface or window it draws to. Each
// handle may be null, so Close can run at any stage and more than once.
void Video::Close() {
  if (!impl_) return;
  Impl& m = *impl_;
  Uninstall();
  m.painter.reset();
  m.text.Close();
  m.sprites.Release();
  if (m.renderer) SDL_DestroyRenderer(m.renderer);
  m.renderer = nullptr;
  if (m.target) SDL_FreeSurface(m.target);
  m.target = nullptr;
  if (m.window) SDL_DestroyWindow(m.window);
  m.window = nullptr;
  if (m.video_subsystem) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  m.video_subsystem = false;
  // Another Video may have become active since; its bank and cursor hook must stay.
  if (g_active == this) {
    g_active = nullptr;
    SpriteBank::SetActive(nullptr);
    Cursor::SetHook(nullptr);
  }
}

bool Video::isOpen() const {
  return impl_->renderer != nullptr;
}
bool Video::headless() const {
  return impl_->target != nullptr;
}

void Video::Install(Engine& engine) {
  // One hook at a time; the lambda holds this, so it must be removed before the Video dies, which
  // Close does.
  Uninstall();
  impl_->engine = &engine;
  impl_->hook = engine.AddHook(Engine::Phase::Render, [this] { Render(impl_->engine->scene()); });
}

void Video::Uninstall() {
  // Zero stands for no hook.
  if (impl_->engine && impl_->hook) impl_->engine->RemoveHook(impl_->hook);
  impl_->engine = nullptr;
  impl_->hook = 0;
}

void Video::Render(const Scene* scene) {
  Impl& m = *impl_;
  if (!m.renderer) return;
  bool skip = m.target && m.settings.draw_only_for_screenshots && !m.ScreenshotDue();
  if (!skip) m.Draw(scene);
  m.last_drawn = !skip;
  m.AfterFrame();
  if (!m.window) return;
  SDL_RenderPresent(m.renderer);
  // The moment a player first sees the game (the start-up benchmark waits for it).
  if (m.frames == 1) Log::Info("Video: first frame shown");
}

bool Video::SaveScreenshot(const std::string& path) {
  Impl& m = *impl_;
  if (!m.renderer) {
    Log::Error("Screenshot: no video open");
    return false;
  }
  // A window's back buffer is gone after present, and a headless frame may not have been
  // drawn: either way the frame is drawn again to be read.
  if (m.window || !m.last_drawn) m.Draw(m.engine ? m.engine->scene() : nullptr);
  return m.WritePng(path);
}

bool Video::screenshotTaken() const {
  return impl_->shot_taken;
}
bool Video::screenshotWritten() const {
  return impl_->shot_written;
}
long Video::screenshotDirFailures() const {
  return impl_->dir_failures;
}
// Counts frames passed through Render, including headless ones whose drawing was skipped.
long Video::framesDrawn() const {
  return impl_->frames;
}

void Video::SetShown(bool shown) {
  SDL_Window* w = impl_->window;
  if (!w) return;
  if (!shown) {
    SDL_HideWindow(w);
    return;
  }
  SDL_ShowWindow(w);
  SDL_RaiseWindow(w);
  SDL_SetWindowInputFocus(w);
}

void Video::SetResolution(int w, int h) {
  Impl& m = *impl_;
  if (!m.window || w < 16 || h < 16) return;
#ifdef __EMSCRIPTEN__
  return;  // the page sizes the canvas to the browser's window
#endif
  m.settings.width = w;
  m.settings.height = h;
  m.asked_width = w;
  m.asked_height = h;
  // Each switch costs the player a moment (and start-up time): worth a line in the log.
  Log::Info(std::string("Video: ") + (m.fullscreen ? "full screen " : "window ") +
            std::to_string(w) + " x " + std::to_string(h));
  if (m.fullscreen) {
    SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, w, h, 0, nullptr}, got;
    int display = std::max(0, SDL_GetWindowDisplayIndex(m.window));
    if (SDL_GetClosestDisplayMode(display, &want, &got)) {
      SDL_SetWindowDisplayMode(m.window, &got);
      SDL_SetWindowFullscreen(m.window, SDL_WINDOW_FULLSCREEN);
    }
  } else {
    SDL_SetWindowSize(m.window, w, h);
    SDL_SetWindowPosition(m.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

bool Video::SetResolutionIndex(int index, bool full) {
  if (index < 0 || index >= static_cast<int>(kResolutions.size())) return false;
  Impl& m = *impl_;
  const auto& size = kResolutions[static_cast<size_t>(index)];
  // Asked for the mode the window is in (the options ask at start for the one it opened in): a
  // switch would only cost time. A window sized by hand since is given its size again.
  if (m.window && full == m.fullscreen && size[0] == m.asked_width && size[1] == m.asked_height) {
    int w = 0, h = 0;
    SDL_GetWindowSize(m.window, &w, &h);
    if (full || (w == m.settings.width && h == m.settings.height)) return true;
  }
  impl_->fullscreen = full;
  if (impl_->window && !full) SDL_SetWindowFullscreen(impl_->window, 0);
  SetResolution(kResolutions[static_cast<size_t>(index)][0],
                kResolutions[static_cast<size_t>(index)][1]);
  return true;
}

void Video::SetFullscreen(bool full) {
  Impl& m = *impl_;
  m.fullscreen = full;
  if (!m.window) return;
#ifdef __EMSCRIPTEN__
  return;  // only the page may ask the browser, on a tap
#endif
  if (full)
    SetResolution(m.settings.width, m.settings.height);
  else {
    Log::Info("Video: window " + std::to_string(m.settings.width) + " x " +
              std::to_string(m.settings.height));
    SDL_SetWindowFullscreen(m.window, 0);
    SDL_SetWindowSize(m.window, m.settings.width, m.settings.height);
  }
}

bool Video::fullscreen() const {
  return impl_->fullscreen;
}
int Video::width() const {
  return impl_->out_w;
}
int Video::height() const {
  return impl_->out_h;
}

int Video::AddOverlay(std::function<void(Painter&)> draw) {
  // Ids start at 1 and are not reused, so removing an old id touches nothing.
  int id = impl_->next_overlay++;
  impl_->overlays.push_back({id, std::move(draw)});
  return id;
}

void Video::RemoveOverlay(int id) {
  auto& v = impl_->overlays;
  v.erase(std::remove_if(v.begin(), v.end(), [id](const Impl::Overlay& o) { return o.id == id; }),
          v.end());
}

const SpriteBank& Video::sprites() const {
  return impl_->bank;
}
// The painter exists only between a successful Open and Close, so it must not be asked for outside
// that.
Painter& Video::painter() {
  return *impl_->painter;
}
Video* Video::Active() {
  return g_active;
}

}  // namespace sw
